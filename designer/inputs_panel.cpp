/*
 * Builds the form of a crossover design and carries it both ways: Show fills the widgets from the
 * settings, Read makes settings from the widgets on top of a base. Entries are found through
 * entries_ by a key made of field and driver, and rows_ ties them to the message lines that
 * ShowProblems fills. A change by the user is announced by Edited, with the key of the entry being
 * typed into or -1 for a change that is whole at once. Filling the form from code emits no Edited.
 * EnableForBands greys what the chosen system does not use and must follow a change of the boxes
 * it reads.
 */
#include "inputs_panel.h"

#include <algorithm>
#include <iterator>
#include <tuple>

#include <QAbstractItemView>
#include <QCheckBox>
#include <QComboBox>
#include <QFocusEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QToolButton>
#include <QVBoxLayout>

#include "alignment.h"
#include "standard_values.h"

namespace crossover::designer {

namespace {

using analysis::Driver;
using analysis::ESeries;

// The order of the items in the series box, shifted by one because item 0 stands for exact values.
// Show and Read both count on it: E24 at index 2 is item 3.
constexpr ESeries kSeries[] = {ESeries::E6, ESeries::E12, ESeries::E24, ESeries::E48, ESeries::E96, ESeries::E192};

const char* const kDriverCaptions[] = {"Hlbokotónový", "Stredotónový", "Vysokotónový"};  // by Driver

QString Text(const std::string& text) { return QString::fromStdString(text); }
QString Text(const std::optional<std::string>& text) { return text ? Text(*text) : QString(); }

// An empty entry is a value not given, rather than an empty text. Spaces count as text and are
// passed on for the calculation to judge.
std::optional<std::string> Optional(const QLineEdit& entry)
{
    if (entry.text().isEmpty())
        return std::nullopt;
    return entry.text().toStdString();
}

// Setting a text moves the cursor to the end and drops the selection and the undo history, so an
// entry that already holds the text is left alone.
void SetText(QLineEdit& entry, const QString& text)
{
    if (entry.text() != text)
        entry.setText(text);
}

// Blocks the box's signals while code sets it. What hangs on such a signal does not run, so the
// caller has to bring the enabled state up to date afterwards, as Show does by EnableForBands.
void SetChecked(QCheckBox& box, bool checked)
{
    const QSignalBlocker blocker(box);
    box.setChecked(checked);
}

// One line that keeps its room whether or not it says anything, so that a message
// coming and going moves no entry; a message longer than the line ends in "…" and
// is read whole in its tooltip.
class MessageLine final : public QLabel {
public:
    MessageLine()
    {
        QPalette palette = this->palette();
        palette.setColor(QPalette::WindowText, QColor(176, 0, 0));
        setPalette(palette);
        // Its text never widens the panel.
        setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
        // Fixed from the font and not from the text, which is what keeps the room of an empty
        // line.
        setFixedHeight(fontMetrics().height() + 2);
    }

    void Say(const QString& text)
    {
        // Compared with the whole message, since the label's own text may be the shortened one.
        if (text == full_)
            return;
        full_ = text;
        setToolTip(text);
        Elide();
    }

protected:
    void resizeEvent(QResizeEvent* event) override
    {
        // Shortened anew from the whole message at each new width: a line that was cut shows more
        // again once the panel widens.
        QLabel::resizeEvent(event);
        Elide();
    }

private:
    void Elide() { setText(fontMetrics().elidedText(full_, Qt::ElideRight, width())); }

    // The message unshortened; the label's text is derived from it.
    QString full_;
};

// The codes of the alignments said out: the family and its order.
QString AlignmentCaption(analysis::Alignment alignment)
{
    // Read up to a terminating zero, so the name's data must end in one. The same holds for the
    // series' names below.
    const QString name = QString::fromUtf8(analysis::AlignmentName(alignment).data());
    // Told by the first two letters. Whatever begins with neither BW nor LR is called Bessel, so a
    // further family needs its own test here.
    const QString family = name.startsWith(QLatin1String("BW"))   ? QStringLiteral("Butterworth")
                           : name.startsWith(QLatin1String("LR")) ? QStringLiteral("Linkwitz–Riley")
                                                                  : QStringLiteral("Bessel");
    // A name LR4 of order 4 reads "LR4 – Linkwitz–Riley 4. rádu". The first arg call fills two
    // places in one pass, the second the order.
    return QStringLiteral("%1 – %2 %3. rádu").arg(name, family).arg(analysis::AlignmentOrder(alignment));
}

// The keys of the two alignment boxes, apart from every entry's.
constexpr int kLowpassKey = 1002;
constexpr int kHighpassKey = 1003;

}  // namespace

// Three keys for each field, one per driver: Le of the tweeter is 8 * 3 + 2 = 26. A field that
// belongs to no driver uses its first key, by FieldRef's default. The largest is 25 * 3 + 2 = 77,
// far below the 1000 of the title and the keys of the alignment boxes. The keys follow the order
// of Field, so they are good within a running program but not for storing.
int InputsPanel::KeyOf(FieldRef field) { return static_cast<int>(field.field) * 3 + static_cast<int>(field.driver); }

// Makes an entry and registers it under its key, by which Entry finds it later. A width of 0 or
// less leaves the entry its natural width.
QLineEdit* InputsPanel::AddEntry(FieldRef field, QWidget* parent, int width)
{
    auto* entry = new QLineEdit(parent);
    if (width > 0)
        entry->setFixedWidth(width);
    const int key = KeyOf(field);
    entries_[key] = entry;
    // textEdited comes from the user's typing and not from setText, so Show can fill the entry
    // without an Edited. The key is captured by value, as the local variable is gone when the
    // signal comes.
    connect(entry, &QLineEdit::textEdited, this, [this, key] { Q_EMIT Edited(key); });
    return entry;
}

// Returns the line as a plain QLabel, though it is a MessageLine: ShowProblems casts it back, so a
// label put in rows_ must come from here.
QLabel* InputsPanel::AddMessageLine(QGridLayout& grid, int row, int span)
{
    auto* line = new MessageLine;
    grid.addWidget(line, row, 0, 1, span);
    // The line stands in the group's bottom margin, so that its room costs the panel little height.
    QMargins margins = grid.contentsMargins();
    margins.setBottom(0);
    grid.setContentsMargins(margins);
    return line;
}

// For boxes that are part of the design. clicked is the user's act alone, unlike toggled, which
// setChecked would also emit.
void InputsPanel::Connect(QCheckBox& box)
{
    connect(&box, &QCheckBox::clicked, this, [this] {
        // First the enabled state, then the signal, so that a listener finds the form already in
        // agreement with the box.
        EnableForBands();
        Q_EMIT Edited(-1);
    });
}

// Builds the groups from top to bottom and registers entries and message rows on the way. The tab
// order and the first Show come last, since they reach for widgets of all the groups.
InputsPanel::InputsPanel(QWidget* parent) : QWidget(parent)
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);

    auto* titleRow = new QHBoxLayout;
    auto* titleLabel = new QLabel(tr("&Názov:"));
    title_ = new QLineEdit;
    titleLabel->setBuddy(title_);
    // 1000 is the title's key: it has no Field, and thus no message row or place in entries_.
    connect(title_, &QLineEdit::textEdited, this, [this] { Q_EMIT Edited(1000); });
    titleRow->addWidget(titleLabel);
    titleRow->addWidget(title_);
    layout->addLayout(titleRow);

    // The system: band choice, impedances beside frequencies, the pad.
    auto* system = new QGroupBox(tr("Sústava"));
    auto* grid = new QGridLayout(system);
    twoWay_ = new QRadioButton(tr("&Dvojpásmová"));
    threeWay_ = new QRadioButton(tr("&Trojpásmová"));
    for (QRadioButton* button : {twoWay_, threeWay_})
        connect(button, &QRadioButton::clicked, this, [this] {
            EnableForBands();
            Q_EMIT Edited(-1);
        });
    grid->addWidget(twoWay_, 0, 0, 1, 2);
    grid->addWidget(threeWay_, 0, 3, 1, 2);
    const struct {
        Field field;
        const char* caption;
        const char* unit;
        int row;
        int column;
    } systemEntries[] = {
        {Field::Woofer, "Hlbokotónový:", "Ω", 1, 0},  {Field::Base, "Deliaca frekvencia:", "Hz", 1, 3},
        {Field::Midrange, "Stredotónový:", "Ω", 2, 0}, {Field::Lower, "Dolná frekvencia:", "Hz", 2, 3},
        {Field::Tweeter, "Vysokotónový:", "Ω", 3, 0},  {Field::Upper, "Horná frekvencia:", "Hz", 3, 3},
    };
    // One line serves the whole group. Its width of seven columns takes in column 6, the empty one
    // that is stretched.
    QLabel* systemLine = AddMessageLine(*grid, 5, 7);
    // Caption, entry and unit stand in three neighbouring columns: for the base frequency these
    // are 3, 4 and 5.
    for (const auto& e : systemEntries) {
        auto* label = new QLabel(tr(e.caption));
        QLineEdit* entry = AddEntry(FieldRef{e.field}, system, 80);
        label->setBuddy(entry);
        grid->addWidget(label, e.row, e.column);
        grid->addWidget(entry, e.row, e.column + 1);
        grid->addWidget(new QLabel(QString::fromUtf8(e.unit)), e.row, e.column + 2);
        // A row for each single entry, all with the same line: the line shows the messages of the
        // group together, while MessageBeside can still give those of one entry.
        rows_.push_back({{FieldRef{e.field}}, systemLine, {}});
    }
    pad_ = new QCheckBox(tr("Útlm &výškového:"));
    Connect(*pad_);
    QLineEdit* attenuation = AddEntry(FieldRef{Field::Attenuation}, system, 80);
    grid->addWidget(pad_, 4, 0);
    grid->addWidget(attenuation, 4, 1);
    grid->addWidget(new QLabel(QStringLiteral("dB")), 4, 2);
    rows_.push_back({{FieldRef{Field::Attenuation}}, systemLine, {}});
    grid->setColumnStretch(6, 1);
    layout->addWidget(system);

    // The driver models, one row each; a driver without a model is its nominal impedance.
    auto* drivers = new QGroupBox(tr("Modely reproduktorov"));
    auto* driverGrid = new QGridLayout(drivers);
    const struct {
        Field field;
        const char* caption;
    } parameters[] = {{Field::Re, "Re (Ω)"}, {Field::Le, "Le (mH)"}, {Field::Fs, "fs (Hz)"},
                      {Field::Qms, "Qms"},   {Field::Qes, "Qes"}};
    for (int p = 0; p < 5; ++p)
        driverGrid->addWidget(new QLabel(QString::fromUtf8(parameters[p].caption)), 0, p + 1);
    QLabel* driversLine = AddMessageLine(*driverGrid, 4, 7);
    for (const Driver driver : analysis::kDrivers) {
        const int index = static_cast<int>(driver);
        const int row = 1 + index;
        // A reference to the pointer in the array, so that the new box lands in the member.
        QCheckBox*& box = modelled_[static_cast<std::size_t>(index)];
        box = new QCheckBox(tr(kDriverCaptions[index]));
        Connect(*box);
        driverGrid->addWidget(box, row, 0);
        // The five parameters of a driver make one row, so their messages are gathered in one
        // text.
        Row messages{{}, driversLine, {}};
        for (int p = 0; p < 5; ++p) {
            const FieldRef field{parameters[p].field, driver};
            driverGrid->addWidget(AddEntry(field, drivers, 64), row, p + 1);
            messages.fields.push_back(field);
        }
        rows_.push_back(std::move(messages));
    }
    driverGrid->setColumnStretch(6, 1);
    layout->addWidget(drivers);

    // Measured drivers: their files, named from the design file's folder.
    auto* measured = new QGroupBox(tr("Merania reproduktorov"));
    auto* measuredGrid = new QGridLayout(measured);
    measuredGrid->addWidget(new QLabel(tr("impedancia (.zma)")), 0, 1, 1, 2);
    measuredGrid->addWidget(new QLabel(tr("tlak (.frd)")), 0, 3, 1, 2);
    measuredGrid->addWidget(new QLabel(tr("posun (mm)")), 0, 5);
    QLabel* measuredLine = AddMessageLine(*measuredGrid, 4, 7);
    for (const Driver driver : analysis::kDrivers) {
        const int index = static_cast<int>(driver);
        const int row = 1 + index;
        measuredGrid->addWidget(new QLabel(tr(kDriverCaptions[index])), row, 0);
        Row messages{{}, measuredLine, {}};
        for (const Field field : {Field::Zma, Field::Frd}) {
            const FieldRef ref{field, driver};
            // The file's entry takes column 1 or 3 and its button the column after it, which
            // leaves 5 for the offset.
            const int column = field == Field::Zma ? 1 : 3;
            measuredGrid->addWidget(AddEntry(ref, measured, 120), row, column);
            auto* choose = new QToolButton;
            choose->setText(QStringLiteral("…"));
            // The name lets the button be found from outside by its key: the one for the woofer's
            // impedance is 23 * 3 + 0, "choose-69".
            choose->setObjectName(QStringLiteral("choose-%1").arg(KeyOf(ref)));
            // The panel opens no dialog itself. It says which file is wanted, and SetFile takes
            // the path for the same field.
            connect(choose, &QToolButton::clicked, this, [this, ref] { Q_EMIT FileWanted(ref); });
            choosers_[KeyOf(ref)] = choose;
            measuredGrid->addWidget(choose, row, column + 1);
            messages.fields.push_back(ref);
        }
        // How far the driver's acoustic centre lies behind the reference; only with its pressure file.
        const FieldRef offset{Field::Offset, driver};
        measuredGrid->addWidget(AddEntry(offset, measured, 56), row, 5);
        messages.fields.push_back(offset);
        rows_.push_back(std::move(messages));
    }
    measuredGrid->setColumnStretch(6, 1);
    layout->addWidget(measured);
    // Few designs have measurements: their entries stay out of the way until wanted.
    measuredShown_ = new QCheckBox(tr("&Merania"));
    // Stands in the free corner of the drivers' group, outside the group it shows, or it would
    // vanish together with it.
    driverGrid->addWidget(measuredShown_, 0, 0);
    measured->setVisible(false);
    // Bound to toggled and not to clicked, so that the group also opens when Show ticks the box.
    // There is no Edited here: whether the group is visible is no part of the design.
    connect(measuredShown_, &QCheckBox::toggled, measured, &QWidget::setVisible);

    // What the analysis does with the design.
    auto* analysis = new QGroupBox(tr("Analýza"));
    auto* analysisGrid = new QGridLayout(analysis);
    zobel_ = new QCheckBox(tr("&Zobelov člen"));
    notch_ = new QCheckBox(tr("Kompenzácia &rezonancie"));
    Connect(*zobel_);
    Connect(*notch_);
    analysisGrid->addWidget(new QLabel(tr("Kompenzácia:")), 0, 0);
    analysisGrid->addWidget(zobel_, 0, 1, 1, 2);
    analysisGrid->addWidget(notch_, 0, 3, 1, 3);

    series_ = new QComboBox;
    series_->addItem(tr("presné hodnoty"));
    for (const ESeries series : kSeries)
        series_->addItem(QString::fromUtf8(analysis::SeriesName(series).data()));
    // activated is emitted for the user's choice and not for setCurrentIndex, so Show causes no
    // Edited here.
    connect(series_, &QComboBox::activated, this, [this] { Q_EMIT Edited(-1); });
    auto* seriesLabel = new QLabel(tr("Rad &hodnôt:"));
    seriesLabel->setBuddy(series_);
    analysisGrid->addWidget(seriesLabel, 1, 0);
    analysisGrid->addWidget(series_, 1, 1, 1, 2);

    ownPolarity_ = new QCheckBox(tr("&Obrátená polarita:"));
    Connect(*ownPolarity_);
    analysisGrid->addWidget(ownPolarity_, 2, 0);
    const char* const inversionCaptions[] = {"hlbokotónový", "stredotónový", "vysokotónový"};
    for (const Driver driver : analysis::kDrivers) {
        const int index = static_cast<int>(driver);
        inverted_[static_cast<std::size_t>(index)] = new QCheckBox(tr(inversionCaptions[index]));
        Connect(*inverted_[static_cast<std::size_t>(index)]);
        // Columns 1, 3 and 5, two columns each, to the right of the box that enables them.
        analysisGrid->addWidget(inverted_[static_cast<std::size_t>(index)], 2, 1 + 2 * index, 1, 2);
    }

    auto* range = new QHBoxLayout;
    auto* rangeLabel = new QLabel(tr("Rozs&ah od"));
    QLineEdit* from = AddEntry(FieldRef{Field::From}, analysis, 64);
    rangeLabel->setBuddy(from);
    range->addWidget(rangeLabel);
    range->addWidget(from);
    range->addWidget(new QLabel(tr("do")));
    range->addWidget(AddEntry(FieldRef{Field::To}, analysis, 64));
    range->addWidget(new QLabel(tr("Hz, bodov na dekádu")));
    range->addWidget(AddEntry(FieldRef{Field::PointsPerDecade}, analysis, 48));
    range->addStretch();
    analysisGrid->addLayout(range, 3, 0, 1, 7);
    // The span of eight columns includes column 7, which takes the spare width. The three rows of
    // entries registered for this group share the line.
    QLabel* analysisLine = AddMessageLine(*analysisGrid, 7, 8);
    rows_.push_back({{FieldRef{Field::From}, FieldRef{Field::To}, FieldRef{Field::PointsPerDecade}}, analysisLine, {}});

    // An empty side takes the other's alignment, as a single --lowpass or --highpass does.
    auto* alignment = new QHBoxLayout;
    // Pointers to the members, because the boxes do not exist yet: AddAlignment creates them.
    const std::tuple<QComboBox**, QString, int> sides[] = {{&lowpass_, tr("Do&lný priepust:"), kLowpassKey},
                                                           {&highpass_, tr("Horný pri&epust:"), kHighpassKey}};
    for (const auto& [combo, caption, key] : sides) {
        AddAlignment(*combo, key);
        auto* label = new QLabel(caption);
        label->setBuddy(*combo);
        alignment->addWidget(label);
        alignment->addWidget(*combo);
    }
    alignment->addStretch();
    analysisGrid->addLayout(alignment, 4, 0, 1, 7);

    // Real parts: the coils' resistance from their wire, the band of the parts' tolerances.
    auto* parts = new QHBoxLayout;
    auto* wireLabel = new QLabel(tr("Drôt &cievok"));
    QLineEdit* wire = AddEntry(FieldRef{Field::Wire}, analysis, 48);
    wireLabel->setBuddy(wire);
    parts->addWidget(wireLabel);
    parts->addWidget(wire);
    parts->addWidget(new QLabel(tr("mm, tolerancie L")));
    parts->addWidget(AddEntry(FieldRef{Field::ToleranceL}, analysis, 36));
    parts->addWidget(new QLabel(QStringLiteral("C")));
    parts->addWidget(AddEntry(FieldRef{Field::ToleranceC}, analysis, 36));
    parts->addWidget(new QLabel(QStringLiteral("R")));
    parts->addWidget(AddEntry(FieldRef{Field::ToleranceR}, analysis, 36));
    parts->addWidget(new QLabel(QStringLiteral("%")));
    parts->addStretch();
    analysisGrid->addLayout(parts, 5, 0, 1, 7);
    // Wire and tolerances are one row, the drive and the draws another, so the text of the one
    // does not mix with that of the other.
    rows_.push_back({{FieldRef{Field::Wire}, FieldRef{Field::ToleranceL}, FieldRef{Field::ToleranceC},
                      FieldRef{Field::ToleranceR}},
                     analysisLine, {}});
    // The drive for what each part must withstand, and the draws of the band.
    auto* drive = new QHBoxLayout;
    auto* powerLabel = new QLabel(tr("&Budenie"));
    QLineEdit* power = AddEntry(FieldRef{Field::Power}, analysis, 48);
    powerLabel->setBuddy(power);
    drive->addWidget(powerLabel);
    drive->addWidget(power);
    drive->addWidget(new QLabel(tr("W alebo")));
    drive->addWidget(AddEntry(FieldRef{Field::Voltage}, analysis, 48));
    drive->addWidget(new QLabel(tr("V, vzoriek")));
    drive->addWidget(AddEntry(FieldRef{Field::Samples}, analysis, 56));
    drive->addWidget(new QLabel(tr("semienko")));
    drive->addWidget(AddEntry(FieldRef{Field::Seed}, analysis, 56));
    drive->addStretch();
    analysisGrid->addLayout(drive, 6, 0, 1, 7);
    rows_.push_back({{FieldRef{Field::Power}, FieldRef{Field::Voltage}, FieldRef{Field::Samples}, FieldRef{Field::Seed}},
                     analysisLine, {}});
    analysisGrid->setColumnStretch(7, 1);
    layout->addWidget(analysis);
    layout->addStretch();

    // Down each column of the system, then across each driver's row, as a reader goes.
    QList<QWidget*> order = {title_, twoWay_, threeWay_};
    for (const Field field : {Field::Woofer, Field::Midrange, Field::Tweeter, Field::Base, Field::Lower, Field::Upper})
        order.append(Entry(FieldRef{field}));
    order += {pad_, Entry(FieldRef{Field::Attenuation}), measuredShown_};
    for (const Driver driver : analysis::kDrivers) {
        order.append(modelled_[static_cast<std::size_t>(driver)]);
        for (const Field field : {Field::Re, Field::Le, Field::Fs, Field::Qms, Field::Qes})
            order.append(Entry(FieldRef{field, driver}));
    }
    for (const Driver driver : analysis::kDrivers) {
        for (const Field field : {Field::Zma, Field::Frd}) {
            order.append(Entry(FieldRef{field, driver}));
            // Uses at(), which throws for a missing key, so a field listed here needs its button
            // made above.
            order.append(choosers_.at(KeyOf(FieldRef{field, driver})));
        }
        order.append(Entry(FieldRef{Field::Offset, driver}));
    }
    order += {zobel_, notch_, series_, ownPolarity_};
    for (QCheckBox* box : inverted_)
        order.append(box);
    for (const Field field : {Field::From, Field::To, Field::PointsPerDecade})
        order.append(Entry(FieldRef{field}));
    order += {lowpass_, highpass_};
    for (const Field field : {Field::Wire, Field::ToleranceL, Field::ToleranceC, Field::ToleranceR, Field::Power,
                              Field::Voltage, Field::Samples, Field::Seed})
        order.append(Entry(FieldRef{field}));
    // Links neighbours in pairs. By now the layouts have put the widgets into one window, which
    // setTabOrder requires.
    for (int i = 1; i < order.size(); ++i)
        setTabOrder(order[i - 1], order[i]);

    // Default settings give the empty form its first contents and, through EnableForBands, its
    // first enabled state.
    Show(design::DesignSettings{});
}

// Null for a key without an entry, for example a woofer impedance asked for with another driver.
// Most callers here use the result unchecked, so a new Field needs an entry made in the
// constructor before Show or Read names it.
QLineEdit* InputsPanel::Entry(FieldRef field) const
{
    const auto found = entries_.find(KeyOf(field));
    return found == entries_.end() ? nullptr : found->second;
}

// Works out the enabled state from the radio buttons and boxes as they stand, so it can be called
// again at will. It greys entries without clearing them: switching to two-way and back loses no
// text, and Read takes the greyed texts as well.
void InputsPanel::EnableForBands()
{
    const bool threeWay = threeWay_->isChecked();
    // A two-way system has the one base frequency; a three-way system has the lower and upper one
    // and the midrange instead.
    Entry(FieldRef{Field::Base})->setEnabled(!threeWay);
    for (const Field field : {Field::Midrange, Field::Lower, Field::Upper})
        Entry(FieldRef{field})->setEnabled(threeWay);
    Entry(FieldRef{Field::Attenuation})->setEnabled(pad_->isChecked());
    for (const Driver driver : analysis::kDrivers) {
        // The midrange is the one driver that depends on the number of bands.
        const bool used = driver != Driver::Midrange || threeWay;
        const auto index = static_cast<std::size_t>(driver);
        modelled_[index]->setEnabled(used);
        // Needs both: a ticked model of an unused midrange stays ticked, but its parameters are
        // greyed.
        for (const Field field : {Field::Re, Field::Le, Field::Fs, Field::Qms, Field::Qes})
            Entry(FieldRef{field, driver})->setEnabled(used && modelled_[index]->isChecked());
        for (const Field field : {Field::Zma, Field::Frd}) {
            Entry(FieldRef{field, driver})->setEnabled(used);
            choosers_.at(KeyOf(FieldRef{field, driver}))->setEnabled(used);
        }
        Entry(FieldRef{Field::Offset, driver})->setEnabled(used);
        inverted_[index]->setEnabled(used && ownPolarity_->isChecked());
    }
}

// Fills the form from settings without an Edited: texts are set by setText, the handlers hang on
// signals of the user's acts, and boxes are blocked besides. An absent group of settings empties
// its entries, so nothing of the design shown before remains.
void InputsPanel::Show(const design::DesignSettings& settings)
{
    SetText(*title_, Text(settings.title));
    {
        // Checking one button unchecks the other, so the signals of both are held back.
        const QSignalBlocker two(twoWay_);
        const QSignalBlocker three(threeWay_);
        (settings.bands == design::Bands::TwoWay ? twoWay_ : threeWay_)->setChecked(true);
    }
    const std::pair<Field, const std::string*> texts[] = {
        {Field::Woofer, &settings.woofer}, {Field::Midrange, &settings.midrange}, {Field::Tweeter, &settings.tweeter},
        {Field::Base, &settings.base},     {Field::Lower, &settings.lower},       {Field::Upper, &settings.upper},
        {Field::From, &settings.grid.from}, {Field::To, &settings.grid.to},
        {Field::PointsPerDecade, &settings.grid.pointsPerDecade},
    };
    for (const auto& [field, text] : texts)
        SetText(*Entry(FieldRef{field}), Text(*text));
    // Given but empty is not the same as not given: the box is ticked for an empty attenuation
    // too, as Read makes it from a ticked box with nothing typed.
    SetChecked(*pad_, settings.attenuation.has_value());
    SetText(*Entry(FieldRef{Field::Attenuation}), Text(settings.attenuation));

    for (const Driver driver : analysis::kDrivers) {
        const auto& given = settings.drivers[static_cast<std::size_t>(driver)];
        const design::DriverSettings none;
        // A driver that is present with no values at all shows as a ticked model. That is what
        // Read gives when the box is ticked before a parameter is typed, so the tick survives the
        // way there and back.
        const design::DriverSettings& shown = given ? *given : none;
        // A driver given by its files alone has no model.
        SetChecked(*modelled_[static_cast<std::size_t>(driver)],
                   given && (shown.re || shown.le || shown.fs || shown.qms || shown.qes
                            || (!shown.zma && !shown.frd && !shown.offset)));
        // Opens the measurements when a driver has one but does not close them otherwise, so a
        // group the user opened stays open. The signal is left unblocked on purpose: it is what
        // shows the group.
        if (shown.zma || shown.frd || shown.offset)
            measuredShown_->setChecked(true);
        SetText(*Entry(FieldRef{Field::Zma, driver}), Text(shown.zma));
        SetText(*Entry(FieldRef{Field::Frd, driver}), Text(shown.frd));
        SetText(*Entry(FieldRef{Field::Offset, driver}), Text(shown.offset));
        SetText(*Entry(FieldRef{Field::Re, driver}), Text(shown.re));
        SetText(*Entry(FieldRef{Field::Le, driver}), Text(shown.le));
        SetText(*Entry(FieldRef{Field::Fs, driver}), Text(shown.fs));
        SetText(*Entry(FieldRef{Field::Qms, driver}), Text(shown.qms));
        SetText(*Entry(FieldRef{Field::Qes, driver}), Text(shown.qes));
    }
    SetChecked(*zobel_, settings.compensation.zobel);
    SetChecked(*notch_, settings.compensation.notch);
    {
        const QSignalBlocker blocker(series_);
        // 0 stands when no series is given, the item for exact values; E6 gives 1 and E192 gives
        // 6.
        int index = 0;
        for (int i = 0; i < int(std::size(kSeries)); ++i)
            if (settings.series == kSeries[i])
                index = i + 1;
        series_->setCurrentIndex(index);
    }
    const design::RealPartsSettings noParts;
    const design::RealPartsSettings& parts = settings.realParts ? *settings.realParts : noParts;
    SetText(*Entry(FieldRef{Field::Wire}), Text(parts.wire));
    SetText(*Entry(FieldRef{Field::ToleranceL}), Text(parts.toleranceL));
    SetText(*Entry(FieldRef{Field::ToleranceC}), Text(parts.toleranceC));
    SetText(*Entry(FieldRef{Field::ToleranceR}), Text(parts.toleranceR));
    SetText(*Entry(FieldRef{Field::Power}), Text(parts.power));
    SetText(*Entry(FieldRef{Field::Voltage}), Text(parts.voltage));
    SetText(*Entry(FieldRef{Field::Samples}), Text(parts.samples));
    SetText(*Entry(FieldRef{Field::Seed}), Text(parts.seed));
    // A name the list lacks shows as none; the calculation then says what is wrong with it.
    lowpass_->setCurrentIndex(std::max(0, lowpass_->findData(
                                              settings.alignment ? QString::fromStdString(settings.alignment->lowpass) : QString())));
    // findData gives -1 for a name that is not in the list, and max turns this into item 0.
    highpass_->setCurrentIndex(std::max(0, highpass_->findData(
                                               settings.alignment ? QString::fromStdString(settings.alignment->highpass) : QString())));
    SetChecked(*ownPolarity_, settings.inversion.has_value());
    for (const Driver driver : analysis::kDrivers)
        SetChecked(*inverted_[static_cast<std::size_t>(driver)], settings.inversion && (*settings.inversion)[driver]);
    // Last, as it reads the buttons and boxes set above.
    EnableForBands();
}

// Starts from a copy of base, so whatever the settings hold beyond this form is carried over
// unchanged. Texts are taken as typed, without a check: wrong numbers are for the calculation to
// report. Changes neither base nor the form.
design::DesignSettings InputsPanel::Read(const design::DesignSettings& base) const
{
    design::DesignSettings settings = base;
    settings.title = title_->text().toStdString();
    settings.bands = threeWay_->isChecked() ? design::Bands::ThreeWay : design::Bands::TwoWay;
    const auto text = [this](Field field) { return Entry(FieldRef{field})->text().toStdString(); };
    settings.woofer = text(Field::Woofer);
    settings.midrange = text(Field::Midrange);
    settings.tweeter = text(Field::Tweeter);
    settings.base = text(Field::Base);
    settings.lower = text(Field::Lower);
    settings.upper = text(Field::Upper);
    // Cleared first, or an attenuation from base would outlive the unticking of the box.
    settings.attenuation.reset();
    if (pad_->isChecked())
        settings.attenuation = text(Field::Attenuation);
    for (const Driver driver : analysis::kDrivers) {
        auto& given = settings.drivers[static_cast<std::size_t>(driver)];
        const bool modelled = modelled_[static_cast<std::size_t>(driver)]->isChecked();
        const auto zma = Optional(*Entry(FieldRef{Field::Zma, driver}));
        const auto frd = Optional(*Entry(FieldRef{Field::Frd, driver}));
        const auto offset = Optional(*Entry(FieldRef{Field::Offset, driver}));
        // Nothing ticked and nothing typed: the driver is left out altogether and counts as its
        // nominal impedance.
        if (!modelled && !zma && !frd && !offset) {
            given.reset();
            continue;
        }
        // Made only when absent, so that a driver already in base is changed in place.
        if (!given)
            given.emplace();
        given->zma = zma;
        given->frd = frd;
        given->offset = offset;
        if (!modelled) {
            // The parameters leave the settings when the model is unticked, though their texts
            // remain in the greyed entries and are read again once it is ticked.
            given->re = given->le = given->fs = given->qms = given->qes = std::nullopt;
            continue;
        }
        given->re = Optional(*Entry(FieldRef{Field::Re, driver}));
        given->le = Optional(*Entry(FieldRef{Field::Le, driver}));
        given->fs = Optional(*Entry(FieldRef{Field::Fs, driver}));
        given->qms = Optional(*Entry(FieldRef{Field::Qms, driver}));
        given->qes = Optional(*Entry(FieldRef{Field::Qes, driver}));
    }
    settings.compensation = {zobel_->isChecked(), notch_->isChecked()};
    settings.series.reset();
    // The reverse of the shift in Show: item 3 is kSeries[2], E24.
    if (series_->currentIndex() > 0)
        settings.series = kSeries[series_->currentIndex() - 1];
    settings.inversion.reset();
    // With the box ticked the inversion is given even if no driver is inverted, which differs from
    // leaving the polarity to the program.
    if (ownPolarity_->isChecked()) {
        analysis::Inversion inversion{};
        for (const Driver driver : analysis::kDrivers)
            inversion[driver] = inverted_[static_cast<std::size_t>(driver)]->isChecked();
        settings.inversion = inversion;
    }
    settings.grid = {text(Field::From), text(Field::To), text(Field::PointsPerDecade)};
    // The coils' measured resistances are edited in the parts list: they stay as they were.
    design::RealPartsSettings parts = base.realParts.value_or(design::RealPartsSettings{});
    parts.wire = Optional(*Entry(FieldRef{Field::Wire}));
    parts.toleranceL = Optional(*Entry(FieldRef{Field::ToleranceL}));
    parts.toleranceC = Optional(*Entry(FieldRef{Field::ToleranceC}));
    parts.toleranceR = Optional(*Entry(FieldRef{Field::ToleranceR}));
    parts.power = Optional(*Entry(FieldRef{Field::Power}));
    parts.voltage = Optional(*Entry(FieldRef{Field::Voltage}));
    parts.samples = Optional(*Entry(FieldRef{Field::Samples}));
    parts.seed = Optional(*Entry(FieldRef{Field::Seed}));
    SetRealParts(settings, parts);
    // An empty side stays empty until the other side's box is left; the calculation reads it as the other.
    settings.alignment.reset();
    // The data of an item is the alignment's short name, the text only its caption; the first item
    // carries an empty one.
    const std::string lowpass = lowpass_->currentData().toString().toStdString();
    const std::string highpass = highpass_->currentData().toString().toStdString();
    // One chosen side is enough to give an alignment. With both empty there is none, and the
    // slopes decide.
    if (!lowpass.empty() || !highpass.empty())
        settings.alignment = design::AlignmentSettings{lowpass, highpass};
    return settings;
}

// Spreads the problems over the rows, the shared lines and the entries. It works from the full
// list on each call, so a message that is no longer in the list disappears.
void InputsPanel::ShowProblems(const std::vector<Problem>& problems)
{
    // Only what changed is touched: a new palette restyles its entry, on every keystroke.
    QPalette marked;
    marked.setColor(QPalette::Base, QColor(255, 220, 220));
    std::map<QLineEdit*, QString> wrong;
    std::map<QLabel*, QStringList> lines;
    // A problem without a field equals no field of a row and is passed over here: it is not for
    // this panel to show.
    for (Row& row : rows_) {
        QStringList messages;
        for (const Problem& problem : problems)
            for (const FieldRef field : row.fields)
                if (problem.where == field) {
                    messages.append(QString::fromStdString(problem.text));
                    // With several problems at one entry its tooltip keeps the last, while the
                    // row's text and the line get them all.
                    wrong[Entry(field)] = QString::fromStdString(problem.text);
                }
        row.text = messages.join(QLatin1Char('\n'));
        // Adds to the line even when the row has no messages. The line thus gets into the map and
        // is cleared if its other rows are silent too.
        lines[row.line] += messages;
    }
    for (const auto& [line, messages] : lines)
        static_cast<MessageLine*>(line)->Say(messages.join(QStringLiteral("  ")));
    for (const auto& [key, entry] : entries_) {
        const auto found = wrong.find(entry);
        // The tooltip doubles as the record of what the entry shows now. If it is the same, the
        // colour is right already.
        const QString tip = found == wrong.end() ? QString() : found->second;
        if (entry->toolTip() == tip)
            continue;
        entry->setToolTip(tip);
        // A default palette sets no colours of its own, so the entry takes the inherited ones
        // again.
        entry->setPalette(found == wrong.end() ? QPalette() : marked);
    }
}

// setText emits no textEdited, so the change is announced here by hand, with the key that typing
// into the entry would give.
void InputsPanel::SetFile(FieldRef field, const QString& path)
{
    Entry(field)->setText(path);
    Q_EMIT Edited(KeyOf(field));
}

// Finds the row that lists exactly this field and driver. The pointer leads into rows_, which is
// filled in the constructor and not added to afterwards.
const InputsPanel::Row* InputsPanel::RowOf(FieldRef field) const
{
    for (const Row& row : rows_)
        for (const FieldRef candidate : row.fields)
            if (candidate == field)
                return &row;
    return nullptr;
}

// The text of the whole row, one message a line: for Fs of a driver it also holds what is wrong
// with its Qms. Empty for a field without a row.
QString InputsPanel::MessageBeside(FieldRef field) const
{
    const Row* row = RowOf(field);
    return row != nullptr ? row->text : QString();
}

QLabel* InputsPanel::MessageLineOf(FieldRef field) const
{
    const Row* row = RowOf(field);
    return row != nullptr ? row->line : nullptr;
}

// Fills in the pointer passed by reference. Both boxes get the same items in the same order, which
// Follow relies on when it copies an index from one to the other.
void InputsPanel::AddAlignment(QComboBox*& combo, int key)
{
    combo = new QComboBox;
    combo->addItem(tr("podľa strmosti"), QString());
    for (const analysis::Alignment each : analysis::kAlignments)
        combo->addItem(AlignmentCaption(each), QString::fromUtf8(analysis::AlignmentName(each).data()));
    // The box as narrow as the panel's other rows, its list as wide as the names said out.
    combo->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    // With this policy the width comes from the number of characters here and not from the longest
    // caption.
    combo->setMinimumContentsLength(14);
    combo->view()->setMinimumWidth(combo->view()->sizeHintForColumn(0) + 8);
    combo->installEventFilter(this);
    // A choice from the list is whole at once; a name being typed letter by letter is one step, not several.
    connect(combo, &QComboBox::activated, this, [this, combo, key] {
        if (!typingAlignment_)
            Follow(*combo);
        // While letters are typed the box's own key is sent, so that the steps can be told to
        // belong together; a choice at once sends -1. During typing the other box does not follow
        // yet, or it would take over the first name that happened to match.
        Q_EMIT Edited(typingAlignment_ ? key : -1);
    });
}

// Gives an empty side the alignment of the other. A side with a choice of its own is kept: with
// the low-pass at item 3, a high-pass at 0 goes to 3, one at 2 stays. Setting the index emits no
// activated, so the two boxes do not call each other.
void InputsPanel::Follow(const QComboBox& from)
{
    QComboBox& other = &from == lowpass_ ? *highpass_ : *lowpass_;
    if (other.currentIndex() == 0 && from.currentIndex() > 0)
        other.setCurrentIndex(from.currentIndex());
}

// Watches the alignment boxes for the start and the end of typing. A printable key starts it;
// arrow keys carry no text and leave it off, so moving by them counts as a choice. The filter runs
// before the box sees the key, so the flag is already set when the box emits activated.
bool InputsPanel::eventFilter(QObject* watched, QEvent* event)
{
    auto* combo = qobject_cast<QComboBox*>(watched);
    if (combo != nullptr && event->type() == QEvent::KeyPress && !static_cast<QKeyEvent*>(event)->text().isEmpty()
        && static_cast<QKeyEvent*>(event)->text().at(0).isPrint())
        typingAlignment_ = true;
    // Its own list taking the focus is no leaving of the box.
    if (combo != nullptr && event->type() == QEvent::FocusOut && typingAlignment_
        && static_cast<QFocusEvent*>(event)->reason() != Qt::PopupFocusReason) {
        // Cleared before the signal, so that typing counts as finished by the time a listener
        // reads the form.
        typingAlignment_ = false;
        Follow(*combo);
        // The other side may just have changed through Follow, and the form is to be read again.
        // The key is the one sent during the typing, which makes this the end of the same step.
        Q_EMIT Edited(combo == lowpass_ ? kLowpassKey : kHighpassKey);
    }
    // The event is passed on and not swallowed: the box still handles its keys and the loss of
    // focus itself.
    return QWidget::eventFilter(watched, event);
}

}  // namespace crossover::designer
