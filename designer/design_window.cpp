#include "design_window.h"

#include <QApplication>
#include <QBuffer>
#include <QCheckBox>
#include <QCloseEvent>
#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QImage>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPainter>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QSplitter>
#include <QStatusBar>
#include <QTabWidget>
#include <QUndoCommand>

#include <algorithm>
#include <cmath>
#include <new>
#include <sstream>
#include <system_error>

#include "atomic_file.h"
#include "build_sheet.h"
#include "build_sheet_pdf.h"
#include "design_file.h"
#include "file_texts.h"
#include "designer_application.h"
#include "inputs_panel.h"
#include "parts_view.h"
#include "plot_panel.h"
#include "plot_widget.h"
#include "qt_painter.h"
#include "response_formats.h"
#include "response_plot.h"
#include "load_warnings.h"
#include "netlist.h"
#include "number_text.h"
#include "separator.h"
#include "sheet_files.h"
#include "user_dialogs.h"

namespace crossover::designer {

using namespace report;

namespace {

// The design's measured files, named from `to` instead of `from`.
void RenameMeasurements(design::DesignSettings& settings, const QDir& from, const QDir& to)
{
    for (auto& driver : settings.drivers)
        if (driver)
            for (std::optional<std::string>* file : {&driver->zma, &driver->frd})
                if (*file && !(*file)->empty() && QDir::isRelativePath(QString::fromStdString(**file)))
                    *file = to.relativeFilePath(from.absoluteFilePath(QString::fromStdString(**file))).toStdString();
}

// One edit of the design. Typing into one entry merges into one step, so that
// undo takes back a value, not a keystroke.
class EditCommand final : public QUndoCommand {
public:
    EditCommand(DesignWindow& window, design::DesignSettings before, design::DesignSettings after, int key)
        : window_(window), before_(std::move(before)), after_(std::move(after)), key_(key)
    {
        setText(QStringLiteral("úprava"));
    }

    void undo() override { window_.Apply(before_); }
    void redo() override { window_.Apply(after_); }
    int id() const override { return 1; }

    // Saved in another folder, an undone step names the same files as before.
    void RenameMeasurements(const QDir& from, const QDir& to)
    {
        designer::RenameMeasurements(before_, from, to);
        designer::RenameMeasurements(after_, from, to);
    }

    bool mergeWith(const QUndoCommand* other) override
    {
        const auto* edit = static_cast<const EditCommand*>(other);
        if (key_ < 0 || edit->key_ != key_)
            return false;
        after_ = edit->after_;
        return true;
    }

private:
    DesignWindow& window_;
    design::DesignSettings before_;
    design::DesignSettings after_;
    int key_;
};

// The hourglass for as long as the window cannot answer.
struct WaitCursor {
    WaitCursor() { QGuiApplication::setOverrideCursor(Qt::WaitCursor); }
    ~WaitCursor() { QGuiApplication::restoreOverrideCursor(); }
    WaitCursor(const WaitCursor&) = delete;
    WaitCursor& operator=(const WaitCursor&) = delete;
};

// Why a band could not be drawn, in the user's words: no memory for a big grid, no thread to draw on, or else.
QString WhyNoBand(const std::exception& error)
{
    if (dynamic_cast<const std::bad_alloc*>(&error) != nullptr)
        return DesignWindow::tr("pásmo tolerancií sa nedá vypočítať, nestačí pamäť");
    if (const auto* system = dynamic_cast<const std::system_error*>(&error))
        return DesignWindow::tr("pásmo tolerancií sa nedá vypočítať (chyba systému %1)").arg(system->code().value());
    return DesignWindow::tr("pásmo tolerancií sa nedá vypočítať");
}

}  // namespace

design::DesignSettings NewDesign()
{
    design::DesignSettings settings;
    settings.bands = design::Bands::TwoWay;
    settings.woofer = "8";
    settings.tweeter = "6";
    settings.base = "3000";
    return settings;
}

DesignWindow::DesignWindow(UserDialogs& dialogs, QWidget* parent) : QMainWindow(parent), dialogs_(dialogs)
{
    inputs_ = new InputsPanel;
    parts_ = new PartsView;
    plot_ = new PlotPanel;
    auto* scroll = new QScrollArea;
    scroll->setWidget(inputs_);
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    // As wide as the panel is with the measurements shown, which are its widest rows: never a
    // horizontal scroll bar. What Tab or a mnemonic reaches is scrolled into sight.
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    inputs_->MeasuredShown()->setChecked(true);
    scroll->setMinimumWidth(inputs_->sizeHint().width() + scroll->verticalScrollBar()->sizeHint().width());
    inputs_->MeasuredShown()->setChecked(false);
    connect(qApp, &QApplication::focusChanged, scroll, [scroll](QWidget*, QWidget* now) {
        if (now != nullptr && scroll->widget()->isAncestorOf(now))
            scroll->ensureWidgetVisible(now);
    });

    // The notes are the design's own words: beside its parts, out of the inputs' way.
    notes_ = new QPlainTextEdit;
    notes_->setTabChangesFocus(true);
    notes_->setPlaceholderText(tr("Poznámky k návrhu: reproduktory, skrinka, merania…"));
    connect(notes_, &QPlainTextEdit::textChanged, this, &DesignWindow::OnNotesEdited);
    lower_ = new QTabWidget;
    lower_->addTab(parts_, tr("Súčiastky"));
    lower_->addTab(notes_, tr("Poznámky"));

    right_ = new QSplitter(Qt::Vertical);
    right_->addWidget(plot_);
    right_->addWidget(lower_);
    right_->setStretchFactor(0, 2);
    right_->setStretchFactor(1, 1);
    auto* split = new QSplitter(Qt::Horizontal);
    split->addWidget(scroll);
    split->addWidget(right_);
    split->setStretchFactor(1, 1);
    setCentralWidget(split);

    status_ = new QLabel;
    status_->setTextInteractionFlags(Qt::TextSelectableByMouse);
    statusBar()->addWidget(status_, 1);
    progress_ = new QProgressBar;
    progress_->setRange(0, 100);
    progress_->setMaximumWidth(160);
    cancel_ = new QPushButton(tr("Zrušiť"));
    statusBar()->addPermanentWidget(progress_);
    statusBar()->addPermanentWidget(cancel_);
    progress_->hide();
    cancel_->hide();
    connect(cancel_, &QPushButton::clicked, this, [this] { CancelOptimisation(); });
    connect(&optimisation_, &Optimisation::Progressed, progress_, &QProgressBar::setValue);
    connect(&optimisation_, &Optimisation::Ended, this, &DesignWindow::OnOptimisationEnded);
    // Beside the parts it changes.
    optimiseButton_ = new QPushButton(tr("Optimalizovať…"));
    optimiseButton_->setFlat(true);
    lower_->setCornerWidget(optimiseButton_, Qt::TopRightCorner);
    connect(optimiseButton_, &QPushButton::clicked, this, [this] { optimiseAction_->trigger(); });

    connect(inputs_, &InputsPanel::Edited, this, &DesignWindow::OnEdited);
    connect(inputs_, &InputsPanel::FileWanted, this, &DesignWindow::ChooseMeasurement);
    connect(parts_, &PartsView::ResistanceEdited, this, &DesignWindow::OnResistanceEdited);
    connect(parts_, &PartsView::ValueEdited, this, &DesignWindow::OnValueEdited);
    connect(plot_, &PlotPanel::ChoiceChanged, this, &DesignWindow::OnPlotChosen);
    // A measurement saved anew by the program that took it shows at once.
    connect(&watcher_, &QFileSystemWatcher::fileChanged, this, [this] { Recalculate(); });
    // An editor saves by deleting the file and writing it anew: its folder tells when it is back.
    connect(&watcher_, &QFileSystemWatcher::directoryChanged, this, [this] {
        const QStringList watched = watcher_.files();
        for (const QString& file : measured_)
            if (!watched.contains(file) && QFileInfo::exists(file))
                return Recalculate();
    });
    connect(&undo_, &QUndoStack::cleanChanged, this, [this] { UpdateTitle(); });
    if (auto* application = qobject_cast<DesignerApplication*>(QCoreApplication::instance()))
        connect(application, &DesignerApplication::DecimalSeparatorChanged, this, [this] { Recalculate(); });
    BuildMenus();
    for (QLineEdit* entry : inputs_->findChildren<QLineEdit*>())
        entry->installEventFilter(this);
    notes_->installEventFilter(this);
    bands_.setMaxThreadCount(1);
    // The screen's room less the desktop's bars and a margin; never larger than the screen.
    const QSize room = screen()->availableSize();
    resize((room - QSize(60, 80)).expandedTo(QSize(1300, 680)).boundedTo(room));
    ResetTo(NewDesign(), QString());
}

DesignWindow::~DesignWindow()
{
    // A band still being drawn is no longer wanted; it ends first.
    if (bandStop_)
        *bandStop_ = true;
    bands_.waitForDone();
    // The commands refer to the window; they go before it does.
    undo_.clear();
}

void DesignWindow::BuildMenus()
{
    QMenu* file = menuBar()->addMenu(tr("&Súbor"));
    file->addAction(tr("&Nový"), QKeySequence::New, this, [this] { New(); });
    file->addAction(tr("&Otvoriť…"), QKeySequence::Open, this, [this] { Open(); });
    recentMenu_ = file->addMenu(tr("Otvoriť ne&dávny"));
    file->addAction(tr("&Uložiť"), QKeySequence::Save, this, [this] { Save(); });
    file->addAction(tr("Uložiť &ako…"), QKeySequence::SaveAs, this, [this] { SaveAs(); });
    QMenu* exports = file->addMenu(tr("&Export"));
    exports->addAction(tr("Priebeh ako &SVG…"), this, [this] { Export(".svg", tr("Obrázok SVG (*.svg)")); });
    exports->addAction(tr("Priebeh ako &PNG…"), this, [this] { Export(".png", tr("Obrázok PNG (*.png)")); });
    exports->addAction(tr("Tabuľka &CSV…"), this, [this] { Export(".csv", tr("Tabuľka CSV (*.csv)")); });
    exports->addAction(tr("Údaje &JSON…"), this, [this] { Export(".json", tr("Údaje JSON (*.json)")); });
    exports->addAction(tr("SPICE &netlist…"), this, [this] { AskAndExportNetlist(); });
    exports->addAction(tr("Stavebný &list…"), this, [this] { AskAndExportBuildSheet(); });
    file->addSeparator();
    file->addAction(tr("&Koniec"), QKeySequence::Quit, this, [this] { close(); });

    QMenu* edit = menuBar()->addMenu(tr("Ú&pravy"));
    // The stack's own actions join their prefix with a space ("Späť úprava"); these say "Späť: úprava".
    undoAction_ = edit->addAction(QString(), QKeySequence::Undo, &undo_, &QUndoStack::undo);
    redoAction_ = edit->addAction(QString(), &undo_, &QUndoStack::redo);
    redoAction_->setShortcuts({QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z), QKeySequence(Qt::CTRL | Qt::Key_Y)});
    const auto name = [](QAction* action, const QString& verb, const QString& step) {
        action->setText(step.isEmpty() ? verb : tr("%1: %2").arg(verb, step));
    };
    connect(&undo_, &QUndoStack::undoTextChanged, undoAction_,
            [this, name](const QString& step) { name(undoAction_, tr("&Späť"), step); });
    connect(&undo_, &QUndoStack::redoTextChanged, redoAction_,
            [this, name](const QString& step) { name(redoAction_, tr("&Znova"), step); });
    connect(&undo_, &QUndoStack::canUndoChanged, undoAction_, &QAction::setEnabled);
    connect(&undo_, &QUndoStack::canRedoChanged, redoAction_, &QAction::setEnabled);
    name(undoAction_, tr("&Späť"), QString());
    name(redoAction_, tr("&Znova"), QString());
    undoAction_->setEnabled(false);
    redoAction_->setEnabled(false);
    edit->addSeparator();
    edit->addAction(tr("&Kopírovať súčiastky"), QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_C), this,
                    [this] { parts_->Copy(); });
    optimiseAction_ = edit->addAction(tr("&Optimalizovať…"), QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_O), this, [this] {
        const QString page = PageToOptimise();
        if (!page.isEmpty())
            Optimise(page);
    });
    BuildComparisonMenu();
    FillRecentMenu();
}

void DesignWindow::BuildComparisonMenu()
{
    QMenu* compare = menuBar()->addMenu(tr("Porovnan&ie"));
    compare->addAction(tr("&Uložiť ako porovnanie"), this, [this] { KeepAsReference(); });
    compare->addAction(tr("&Otvoriť porovnanie…"), this, [this] {
        const QString path = dialogs_.OpenPath(this, path_.isEmpty() ? QDir::currentPath() : DesignFolder());
        if (!path.isEmpty())
            OpenReference(path);
    });
    clearReference_ = compare->addAction(tr("&Zrušiť porovnanie"), this, [this] { ClearReference(); });
    compare->addSeparator();
    compare->addAction(tr("&Prekryť meraním…"), this, [this] {
        const QString path =
            dialogs_.MeasurementPath(this, path_.isEmpty() ? QDir::currentPath() : DesignFolder(),
                                     tr("Frekvenčná charakteristika (*.frd *.txt);;Všetky súbory (*)"));
        if (!path.isEmpty())
            OverlayMeasurement(path);
    });
    difference_ = compare->addAction(tr("Zobraziť &rozdiel merania a súčtu"));
    difference_->setCheckable(true);
    connect(difference_, &QAction::toggled, this, [this](bool shown) { ShowOverlayDifference(shown); });
    clearOverlay_ = compare->addAction(tr("Zrušiť &meranie"), this, [this] { ClearOverlay(); });
    UpdateComparisonActions();
}

void DesignWindow::UpdateComparisonActions()
{
    if (!clearReference_)
        return;
    clearReference_->setEnabled(reference_.has_value());
    clearOverlay_->setEnabled(!overlayPath_.isEmpty());
    difference_->setEnabled(!overlayPath_.isEmpty());
}

bool DesignWindow::KeepAsReference()
{
    if (!calculation_.Analysed()) {
        const QString text = tr("Porovnanie sa nedá uložiť: návrh nemá priebeh.");
        status_->setText(text);
        dialogs_.ShowError(this, text);
        return false;
    }
    reference_ = Reference{CalculatorSettings(settings_), MeasurementsFolder().toStdString(),
                           {DisplayName().toStdString(), calculation_.report.exact}};
    Compare(calculation_);
    ShowCurves();
    return true;
}

bool DesignWindow::OpenReference(const QString& path)
{
    const auto fail = [this](const QString& text) {
        status_->setText(text);
        dialogs_.ShowError(this, text);
        return false;
    };
    design::DesignSettings settings;
    try {
        settings = design::ReadDesign(path.toStdString(), DecimalSeparator());
    } catch (const design::DesignError& error) {
        return fail(tr("Porovnanie sa nedá otvoriť: %1: %2")
                        .arg(QDir::toNativeSeparators(path), QString::fromStdString(DesignFileText(error))));
    } catch (const Exception& error) {
        return fail(tr("Porovnanie sa nedá otvoriť: %1").arg(QString::fromStdString(error.Message())));
    }
    // Its own faults are said as the design's own are, but of that file.
    Calculation check;
    const std::string folder = QFileInfo(path).absolutePath().toStdString();
    Calculate(settings, folder, check);
    if (!check.Analysed())
        return fail(tr("Porovnanie sa nedá otvoriť: %1: %2")
                        .arg(QDir::toNativeSeparators(path),
                             check.problems.empty() ? tr("návrh nemá priebeh.")
                                                    : QString::fromStdString(check.problems.front().text)));
    reference_ = Reference{CalculatorSettings(settings), folder,
                           {QFileInfo(path).fileName().toStdString(), check.report.exact}};
    Compare(calculation_);
    ShowCurves();
    return true;
}

void DesignWindow::ClearReference()
{
    reference_.reset();
    calculation_.report.reference.reset();
    ShowCurves();
}

bool DesignWindow::OverlayMeasurement(const QString& path)
{
    const QString previous = overlayPath_;
    overlayPath_ = path;
    if (calculation_.Analysed()) {
        engine::ResponseReport trial;
        trial.exact = calculation_.report.exact;
        if (const auto fault = engine::AddOverlay(trial, path.toStdString(), false, *calculation_.measurements)) {
            overlayPath_ = previous;
            const QString text = tr("Meranie sa nedá prekryť: %1").arg(QString::fromStdString(MeasuredFileText(*fault)));
            status_->setText(text);
            dialogs_.ShowError(this, text);
            return false;
        }
    }
    Compare(calculation_);
    ShowCurves();
    return true;
}

void DesignWindow::ClearOverlay()
{
    overlayPath_.clear();
    calculation_.report.overlay.reset();
    ShowCurves();
}

void DesignWindow::ShowOverlayDifference(bool shown)
{
    overlayDifference_ = shown;
    if (difference_ && difference_->isChecked() != shown) {
        const QSignalBlocker blocker(difference_);
        difference_->setChecked(shown);
    }
    Compare(calculation_);
    ShowCurves();
}

void DesignWindow::Compare(Calculation& calculation)
{
    engine::ResponseReport& report = calculation.report;
    report.reference.reset();
    report.overlay.reset();
    if (!calculation.Analysed())
        return;
    if (reference_) {
        // Kept on another grid: the same design analysed anew on this one.
        if (reference_->curves.response.frequencies != report.exact.frequencies) {
            const engine::Evaluation evaluation = engine::EvaluateReference(
                reference_->settings, {reference_->folder, true}, report.grid, analysis::Delays::Without,
                *reference_->store);
            if (evaluation.Analysed() && evaluation.report->exact.frequencies == report.exact.frequencies)
                reference_->curves.response = evaluation.report->exact;
        }
        if (reference_->curves.response.frequencies == report.exact.frequencies)
            report.reference = reference_->curves;
    }
    // A file changed since into one that cannot be used is left out until it can.
    if (!overlayPath_.isEmpty())
        engine::AddOverlay(report, overlayPath_.toStdString(), overlayDifference_, *calculation.measurements);
}

void DesignWindow::ShowCurves()
{
    UpdateComparisonActions();
    const QString why =
        calculation_.problems.empty() ? QString() : QString::fromStdString(calculation_.problems.front().text);
    const auto step = [](const Calculation& calculation) { return calculation.step ? &*calculation.step : nullptr; };
    if (calculation_.Analysed() || !lastAnalysed_)
        plot_->Plot().Show(calculation_.Analysed() ? &calculation_.report : nullptr, why, PlotWidget::Current,
                           step(calculation_));
    else
        plot_->Plot().Show(&lastAnalysed_->report, why, PlotWidget::Stale, step(*lastAnalysed_));
}

void DesignWindow::FillRecentMenu()
{
    recentMenu_->clear();
    const QStringList paths = recent_.Paths();
    for (int i = 0; i < paths.size(); ++i) {
        const QString path = paths[i];
        recentMenu_->addAction(QStringLiteral("&%1 %2").arg(i + 1).arg(QFileInfo(path).fileName()), this,
                               [this, path] {
                                   if (KeepChangesOrDiscard())
                                       OpenFile(path);
                               })
            ->setToolTip(path);
    }
    recentMenu_->setEnabled(!paths.isEmpty());
}

void DesignWindow::OnEdited(int key)
{
    design::DesignSettings after = inputs_->Read(settings_);
    if (after == settings_)
        return;
    undo_.push(new EditCommand(*this, settings_, std::move(after), key));
}

void DesignWindow::OnResistanceEdited(const std::string& cellId, const QString& text)
{
    design::DesignSettings after = settings_;
    design::RealPartsSettings parts = after.realParts.value_or(design::RealPartsSettings{});
    if (text.isEmpty())
        parts.dcr.erase(cellId);
    else
        parts.dcr[cellId] = text.toStdString();
    SetRealParts(after, parts);
    if (after == settings_)
        return;
    // Each coil's resistance is one step of undo, apart from every entry's.
    undo_.push(new EditCommand(*this, settings_, std::move(after), -1));
}

void DesignWindow::OnValueEdited(const std::string& partId, const QString& text)
{
    design::DesignSettings after = settings_;
    if (text.isEmpty())
        after.parts.erase(partId);
    else
        after.parts[partId] = text.toStdString();
    if (after == settings_)
        return;
    // Each part's value is one step of undo, apart from every entry's.
    undo_.push(new EditCommand(*this, settings_, std::move(after), -1));
}

void DesignWindow::OnNotesEdited()
{
    design::DesignSettings after = settings_;
    after.notes = notes_->toPlainText().toStdString();
    if (after == settings_)
        return;
    undo_.push(new EditCommand(*this, settings_, std::move(after), kNotesKey));
}

void DesignWindow::OnPlotChosen()
{
    design::DesignSettings after = settings_;
    after.plot = plot_->Choice();
    if (after == settings_)
        return;
    // Each choice of a page or a panel is one step of undo.
    undo_.push(new EditCommand(*this, settings_, std::move(after), -1));
}

void DesignWindow::Apply(const design::DesignSettings& settings)
{
    // The notes and the plot's page and panels change nothing the calculation
    // reads, but for the group delays, which it gives only while they are shown.
    design::DesignSettings others = settings_;
    others.notes = settings.notes;
    others.plot = settings.plot;
    const bool delaysWanted = (settings.plot.groupDelay && !settings_.plot.groupDelay)
                              || (settings.plot.step && !settings_.plot.step);
    const bool viewOnly = others == settings && settings != settings_ && !delaysWanted;
    settings_ = settings;
    inputs_->Show(settings_);
    if (notes_->toPlainText().toStdString() != settings_.notes) {
        const QSignalBlocker blocker(notes_);
        notes_->setPlainText(QString::fromStdString(settings_.notes));
    }
    if (plot_->Choice() != settings_.plot)
        plot_->SetChoice(settings_.plot);
    if (!viewOnly) {
        optimisationSummary_.clear();
        Recalculate();
    }
    UpdateTitle();
}

void DesignWindow::Recalculate()
{
    // The measured files read and mapped, and the helper thread, go on from one calculation to the next.
    Calculation fresh;
    fresh.measurements = calculation_.measurements;
    fresh.helper = calculation_.helper;
    // Measured files are named from the design file's folder, as crossover-calc names them.
    Calculate(settings_, MeasurementsFolder().toStdString(), fresh);
    Compare(fresh);
    // A design is wrong for a moment on its way to the next right one: its last curves
    // and parts stay in sight, greyed, until it is right again.
    if (fresh.Analysed())
        lastAnalysed_.reset();
    else if (calculation_.Analysed())
        lastAnalysed_ = std::make_unique<Calculation>(std::move(calculation_));
    calculation_ = std::move(fresh);
    bandFailure_.clear();
    WatchMeasurements();
    ++calculations_;
    inputs_->ShowProblems(calculation_.problems);
    // Parts the calculation could not give are shown as they were; those it gave are this design's.
    const bool partsStale = !calculation_.record.shown && lastAnalysed_;
    parts_->Show(partsStale ? *lastAnalysed_ : calculation_, partsStale);
    ShowCurves();
    ShowSummary();
    if (bandStop_)
        *bandStop_ = true;  // its end starts the newest calculation's band
    else if (calculation_.BandMissing())
        StartBand();
    Q_EMIT Recalculated();
}

void DesignWindow::StartBand()
{
    // The job owns what it reads: the window calculates on while it runs.
    auto job = std::make_shared<Calculation>();
    job->design = calculation_.design;
    job->frequencies = calculation_.frequencies;
    job->inversion = calculation_.inversion;
    job->bandWanted = calculation_.bandWanted;
    const int calculation = calculations_;
    auto stop = std::make_shared<std::atomic<bool>>(false);
    const BandDrawing draw = drawBand_ ? drawBand_ : BandDrawing(&BandOf);
    try {
        bands_.start([this, job, calculation, stop, draw] {
            QMetaObject::invokeMethod(this, [this] { Q_EMIT BandStarted(); }, Qt::QueuedConnection);
            std::shared_ptr<analysis::ToleranceBands> band;
            QString failure;
            try {
                band = std::make_shared<analysis::ToleranceBands>(draw(*job, stop.get()));
            } catch (const analysis::EToleranceStopped&) {
            } catch (const std::exception& error) {
                failure = WhyNoBand(error);
            }
            QMetaObject::invokeMethod(
                this, [this, calculation, band, failure] { OnBandDrawn(calculation, band, failure); },
                Qt::QueuedConnection);
        });
    } catch (const std::exception& error) {
        // No thread to draw it on: the curves stand without their band.
        bandFailure_ = WhyNoBand(error);
        ShowSummary();
        return;
    }
    bandStop_ = std::move(stop);
}

void DesignWindow::OnBandDrawn(int calculation, std::shared_ptr<analysis::ToleranceBands> band,
                               const QString& failure)
{
    bandStop_.reset();
    // A band of an older calculation, stopped or not, is dropped; the newest one's is drawn next.
    if (calculation != calculations_ || (!band && failure.isEmpty())) {
        if (calculation_.BandMissing())
            StartBand();
        return;
    }
    if (band) {
        calculation_.report.bands = std::move(*band);
        plot_->Plot().Show(&calculation_.report, QString(), PlotWidget::Current,
                           calculation_.step ? &*calculation_.step : nullptr);
    } else {
        bandFailure_ = failure;
    }
    ShowSummary();
}

void DesignWindow::WaitForBand()
{
    // The band being drawn is the one wanted, or its end starts the one wanted.
    while (calculation_.BandMissing() && bandStop_) {
        bands_.waitForDone();
        QCoreApplication::sendPostedEvents(this, QEvent::MetaCall);
    }
}

void DesignWindow::ShowSummary()
{
    QString text;
    if (!calculation_.problems.empty())
        text = QString::fromStdString(calculation_.problems.front().text);
    else if (calculation_.Analysed() && !calculation_.report.exact.pages.empty()) {
        // The lowest load over every page, which decides what the amplifier must drive.
        const auto& pages = calculation_.report.exact.pages;
        const auto lowest = std::min_element(pages.begin(), pages.end(), [](const auto& a, const auto& b) {
            return a.minimumLoadOhms < b.minimumLoadOhms;
        });
        // A summary to read at a glance: two decimals and whole hertz, with the program's separator.
        const auto number = [](long double x, int decimals) {
            return QString::number(double(x), 'f', decimals).replace(QLatin1Char('.'), QLatin1Char(DecimalSeparator()));
        };
        text = tr("Vypočítané. Najnižšia záťaž (%1): %2 Ω pri %3 Hz.")
                   .arg(QString::fromStdString(PageCaptionOf(*lowest)), number(lowest->minimumLoadOhms, 2),
                        QString::number(double(lowest->minimumLoadHz), 'f', 0));
        const std::optional<long double> limit = calculation_.report.loadLimitOhms;
        if (limit && lowest->minimumLoadOhms < *limit)
            text += tr(" Pozor: záťaž pod %1 Ω, to zosilňovač nemusí zniesť!").arg(number(*limit, 2));
    } else {
        text = tr("Vypočítané.");
    }
    if (!optimisationSummary_.isEmpty())
        text = optimisationSummary_ + QLatin1Char(' ') + text;
    if (!bandFailure_.isEmpty())
        text += QLatin1Char(' ') + bandFailure_.front().toUpper() + bandFailure_.mid(1) + QLatin1Char('.');
    else if (calculation_.BandMissing())
        text += tr(" Pásmo tolerancií sa počíta…");
    status_->setText(text);
}

QString DesignWindow::DesignFolder() const { return path_.isEmpty() ? QString() : QFileInfo(path_).absolutePath(); }

// As crossover-calc --design names it from the working folder: relative within
// that folder, so that both programs name the measured files alike in the files.
QString DesignWindow::MeasurementsFolder() const
{
    if (path_.isEmpty())
        return QString();
    const QString relative = QDir::current().relativeFilePath(DesignFolder());
    if (relative == QStringLiteral("."))
        return QString();
    return relative.startsWith(QStringLiteral("..")) || QDir::isAbsolutePath(relative) ? DesignFolder() : relative;
}

void DesignWindow::ChooseMeasurement(FieldRef field)
{
    const QString folder = path_.isEmpty() ? QDir::currentPath() : DesignFolder();
    const QString filter = field.field == Field::Zma ? tr("Impedancia (*.zma *.txt);;Všetky súbory (*)")
                                                     : tr("Frekvenčná charakteristika (*.frd *.txt);;Všetky súbory (*)");
    const QString chosen = dialogs_.MeasurementPath(this, folder, filter);
    if (!chosen.isEmpty())
        inputs_->SetFile(field, QDir(folder).relativeFilePath(chosen));
}

void DesignWindow::WatchMeasurements()
{
    QStringList files;
    QStringList folders;
    const QDir folder(path_.isEmpty() ? QDir::currentPath() : DesignFolder());
    for (const auto& driver : settings_.drivers)
        if (driver)
            for (const auto& file : {driver->zma, driver->frd})
                if (file && !file->empty()) {
                    const QFileInfo info(folder.filePath(QString::fromStdString(*file)));
                    files.append(info.absoluteFilePath());
                    folders.append(info.absolutePath());
                }
    files.removeDuplicates();
    folders.removeDuplicates();
    measured_ = files;
    // Only what changed: a path dropped by the watcher, its file deleted or replaced, is taken anew once it is back.
    const auto watch = [this](const QStringList& watched, const QStringList& wanted) {
        QStringList gone;
        for (const QString& path : watched)
            if (!wanted.contains(path))
                gone.append(path);
        if (!gone.isEmpty())
            watcher_.removePaths(gone);
        QStringList added;
        for (const QString& path : wanted)
            if (!watched.contains(path) && QFileInfo::exists(path))
                added.append(path);
        if (!added.isEmpty())
            watcher_.addPaths(added);
    };
    watch(watcher_.files(), files);
    watch(watcher_.directories(), folders);
}

QString DesignWindow::StatusText() const { return status_->text(); }

std::optional<std::string> DesignWindow::ShownPage() const { return plot_->Plot().ShownPage(); }

void DesignWindow::ResetTo(const design::DesignSettings& settings, const QString& path)
{
    path_ = path;
    undo_.clear();
    // Another design's curves have no place beside this one's messages.
    calculation_ = Calculation{};
    lastAnalysed_.reset();
    // The plot let go of the curves it showed, which are gone.
    plot_->Plot().Show(nullptr);
    Apply(settings);
    undo_.setClean();
    UpdateTitle();
}

QString DesignWindow::DisplayName() const
{
    return path_.isEmpty() ? tr("Bez názvu") : QFileInfo(path_).fileName();
}

void DesignWindow::UpdateTitle()
{
    const QString title = QString::fromStdString(settings_.title);
    setWindowTitle(title.isEmpty() ? QStringLiteral("%1[*] – Návrh výhybky").arg(DisplayName())
                                   : QStringLiteral("%1[*] – %2 – Návrh výhybky").arg(DisplayName(), title));
    setWindowModified(!undo_.isClean());
}

bool DesignWindow::KeepChangesOrDiscard()
{
    if (undo_.isClean())
        return true;
    switch (dialogs_.AskUnsaved(this, DisplayName())) {
    case UserDialogs::Unsaved::Save: return Save();
    case UserDialogs::Unsaved::Discard: return true;
    case UserDialogs::Unsaved::Cancel: break;
    }
    return false;
}

bool DesignWindow::New()
{
    if (!KeepChangesOrDiscard())
        return false;
    ResetTo(NewDesign(), QString());
    return true;
}

bool DesignWindow::Open()
{
    if (!KeepChangesOrDiscard())
        return false;
    const QString folder = path_.isEmpty() ? QString() : QFileInfo(path_).absolutePath();
    const QString path = dialogs_.OpenPath(this, folder);
    return !path.isEmpty() && OpenFile(path);
}

bool DesignWindow::OpenFile(const QString& path)
{
    design::DesignSettings settings;
    try {
        settings = design::ReadDesign(path.toStdString(), DecimalSeparator());
    } catch (const design::DesignError& error) {
        const QString text = tr("Návrh sa nedá otvoriť: %1: %2")
                                 .arg(QDir::toNativeSeparators(path), QString::fromStdString(DesignFileText(error)));
        status_->setText(text);
        dialogs_.ShowError(this, text);
        return false;
    } catch (const Exception& error) {
        const QString text = tr("Návrh sa nedá otvoriť: %1").arg(QString::fromStdString(error.Message()));
        status_->setText(text);
        dialogs_.ShowError(this, text);
        return false;
    }
    ResetTo(settings, path);
    recent_.Add(path);
    FillRecentMenu();
    return true;
}

bool DesignWindow::Save() { return path_.isEmpty() ? SaveAs() : SaveTo(path_); }

bool DesignWindow::SaveAs()
{
    QString suggested = path_;
    if (suggested.isEmpty())
        suggested = settings_.title.empty() ? tr("navrh.json") : QString::fromStdString(settings_.title) + ".json";
    QString path = dialogs_.SavePath(this, suggested, QString::fromUtf8(kDesignFilter));
    if (path.isEmpty())
        return false;
    if (QFileInfo(path).suffix().isEmpty())
        path += QStringLiteral(".json");
    return SaveTo(path);
}

bool DesignWindow::SaveTo(const QString& path)
{
    // Measured files are named from the design file's folder: saved elsewhere, they are named from there.
    const QDir from(path_.isEmpty() ? QDir::currentPath() : DesignFolder());
    const QDir to(QFileInfo(path).absolutePath());
    design::DesignSettings saved = settings_;
    RenameMeasurements(saved, from, to);
    // A side still empty while its box had the focus is written as the other, which it stands for.
    if (auto& alignment = saved.alignment) {
        if (alignment->lowpass.empty())
            alignment->lowpass = alignment->highpass;
        if (alignment->highpass.empty())
            alignment->highpass = alignment->lowpass;
    }
    try {
        design::SaveDesign(path.toStdString(), saved, DecimalSeparator());
    } catch (const Exception& error) {
        // The design stays as it is in the window, unsaved, for another try elsewhere.
        const QString text = tr("Návrh sa nepodarilo uložiť: %1").arg(QString::fromStdString(error.Message()));
        status_->setText(text);
        dialogs_.ShowError(this, text);
        return false;
    }
    path_ = path;
    if (saved != settings_) {
        // Not an edit: the same files, named anew.
        for (int i = 0; i < undo_.count(); ++i)
            static_cast<EditCommand*>(const_cast<QUndoCommand*>(undo_.command(i)))->RenameMeasurements(from, to);
        settings_ = saved;
        inputs_->Show(settings_);
        Recalculate();
    }
    undo_.setClean();
    UpdateTitle();
    recent_.Add(path);
    FillRecentMenu();
    status_->setText(tr("Uložené do %1").arg(path));
    return true;
}

QString DesignWindow::SuggestedExportName() const
{
    // Beside the design file, where its measurements are named from too.
    return path_.isEmpty() ? tr("navrh") : QDir(DesignFolder()).filePath(QFileInfo(path_).completeBaseName());
}

void DesignWindow::Export(const char* extension, const QString& filter)
{
    const QString path = dialogs_.SavePath(this, SuggestedExportName() + QLatin1String(extension), filter);
    if (!path.isEmpty())
        ExportResponse(path);
}

bool DesignWindow::ExportFailed(const QString& why)
{
    const QString text = tr("Export sa nepodaril: %1").arg(why);
    status_->setText(text);
    dialogs_.ShowError(this, text);
    return false;
}

void DesignWindow::AskAndExportNetlist()
{
    if (!calculation_.Analysed()) {
        ExportFailed(calculation_.problems.empty() ? tr("návrh nemá priebeh")
                                                   : QString::fromStdString(calculation_.problems.front().text));
        return;
    }
    // The window shows every page at once, so the page is asked for; as built only where there is a series.
    QStringList choices;
    std::vector<std::pair<QString, bool>> meant;
    const QString series = QString::fromStdString(calculation_.report.seriesName);
    for (const std::string& id : NetlistPageIds(calculation_.report)) {
        const QString page = QString::fromStdString(id);
        choices.append(tr("%1, vypočítané hodnoty").arg(page));
        meant.emplace_back(page, false);
        if (calculation_.series) {
            choices.append(tr("%1, štandardné hodnoty %2").arg(page, series));
            meant.emplace_back(page, true);
        }
    }
    const qsizetype chosen = choices.indexOf(dialogs_.Choose(this, tr("Strana pre SPICE netlist:"), choices));
    if (chosen < 0)
        return;
    const auto& [page, built] = meant[std::size_t(chosen)];
    QString name = page;
    name.replace(QLatin1Char('/'), QLatin1Char('-'));
    const QString suggested = SuggestedExportName() + QLatin1Char('-') + name + QLatin1String(".cir");
    const QString path = dialogs_.SavePath(this, suggested, tr("SPICE netlist (*.cir)"));
    if (!path.isEmpty())
        ExportNetlist(path, page, built);
}

QString DesignWindow::PageToOptimise()
{
    if (!calculation_.Analysed())
        return QString();
    QStringList pages;
    for (const std::string& id : NetlistPageIds(calculation_.report))
        pages.append(QString::fromStdString(id));
    return ShownPageOrAsk(tr("Strana na optimalizáciu:"), pages);
}

bool DesignWindow::Optimise(const QString& page)
{
    const auto cannot = [this](const QString& why) {
        status_->setText(tr("Optimalizácia nie je možná: %1").arg(why));
        return false;
    };
    if (optimisation_.Running())
        return cannot(tr("iná ešte beží"));
    if (!calculation_.Analysed())
        return cannot(calculation_.problems.empty() ? tr("návrh nemá priebeh")
                                                    : QString::fromStdString(calculation_.problems.front().text));
    optimisation_.Start(CalculatorSettings(settings_), MeasurementsFolder().toStdString(), page);
    optimiseAction_->setEnabled(false);
    optimiseButton_->setEnabled(false);
    progress_->setValue(0);
    progress_->show();
    cancel_->show();
    status_->setText(tr("Optimalizuje sa %1…").arg(page));
    return true;
}

void DesignWindow::OnOptimisationEnded(const design::DesignSettings& from,
                                       const std::optional<optimise::Result>& result, const QString& failure)
{
    optimiseAction_->setEnabled(true);
    optimiseButton_->setEnabled(true);
    progress_->hide();
    cancel_->hide();
    if (!failure.isEmpty())
        status_->setText(tr("Optimalizácia nie je možná: %1").arg(failure));
    else if (!result)
        status_->setText(tr("Optimalizácia zrušená, návrh je bez zmeny."));
    else if (CalculatorSettings(settings_) != from)
        status_->setText(tr("Optimalizácia sa nepoužila: návrh sa medzitým zmenil."));
    else {
        auto* step = new EditCommand(*this, settings_, optimise::WithResult(settings_, *result), -1);
        step->setText(tr("optimalizácia"));
        undo_.push(step);
        optimisationSummary_ = OptimisationSummary(*result);
        ShowSummary();
    }
    Q_EMIT OptimisationEnded();
}

bool DesignWindow::ExportNetlist(const QString& path, const QString& page, bool built)
{
    if (!calculation_.Analysed())
        return ExportFailed(calculation_.problems.empty() ? tr("návrh nemá priebeh")
                                                  : QString::fromStdString(calculation_.problems.front().text));
    const std::vector<std::string> ids = NetlistPageIds(calculation_.report);
    if (std::find(ids.begin(), ids.end(), page.toStdString()) == ids.end())
        return ExportFailed(tr("návrh nemá stranu %1").arg(page));
    if (built && !calculation_.series)
        return ExportFailed(tr("návrh nemá rad štandardných hodnôt"));
    std::ostringstream out;
    WriteNetlist(out, *calculation_.design, calculation_.report, page.toStdString(),
                 built ? NetlistValues::AsBuilt : NetlistValues::Exact);
    if (const auto reason = WriteFileAtomically(path.toStdString(), std::move(out).str()))
        return ExportFailed(tr("%1 sa nedá zapísať: %2").arg(path, QString::fromStdString(*reason)));
    // A measured impedance is no SPICE element: the file says so, and so does the status line.
    status_->setText(NetlistStandIns(*calculation_.design, calculation_.report).empty()
                         ? tr("Exportované do %1").arg(path)
                         : tr("Exportované do %1; namerané impedancie v ňom nahrádza menovitý odpor").arg(path));
    return true;
}

QString DesignWindow::BuildSheetPage()
{
    QStringList pages;
    for (const std::string& id : buildsheet::SheetPageIds(calculation_.report))
        pages.append(QString::fromStdString(id));
    const QString chosen = ShownPageOrAsk(tr("Strana pre stavebný list:"), pages);
    return pages.contains(chosen) ? chosen : QString();
}

QString DesignWindow::ShownPageOrAsk(const QString& question, const QStringList& pages)
{
    // The page in sight is the one meant; with every page in sight, the user says which.
    if (const std::optional<std::string> shown = ShownPage(); shown && pages.contains(QString::fromStdString(*shown)))
        return QString::fromStdString(*shown);
    return dialogs_.Choose(this, question, pages);
}

void DesignWindow::AskAndExportBuildSheet()
{
    if (!calculation_.Analysed()) {
        ExportFailed(calculation_.problems.empty() ? tr("návrh nemá priebeh")
                                                   : QString::fromStdString(calculation_.problems.front().text));
        return;
    }
    const QString page = BuildSheetPage();
    if (page.isEmpty())
        return;
    QString name = page;
    name.replace(QLatin1Char('/'), QLatin1Char('-'));
    const QString suggested = SuggestedExportName() + QLatin1Char('-') + name + QLatin1String(".pdf");
    const QString path =
        dialogs_.SavePath(this, suggested, tr("Dokument PDF (*.pdf);;Obrázok SVG (*.svg);;Zoznam súčiastok CSV (*.csv)"));
    if (!path.isEmpty())
        ExportBuildSheet(path, page);
}

bool DesignWindow::ExportBuildSheet(const QString& path, const QString& page)
{
    if (!calculation_.Analysed())
        return ExportFailed(calculation_.problems.empty() ? tr("návrh nemá priebeh")
                                                  : QString::fromStdString(calculation_.problems.front().text));
    const std::vector<std::string> ids = buildsheet::SheetPageIds(calculation_.report);
    if (std::find(ids.begin(), ids.end(), page.toStdString()) == ids.end())
        return ExportFailed(tr("návrh nemá stranu %1").arg(page));
    const buildsheet::SheetSource source{*calculation_.design, calculation_.report, calculation_.series,
                                         calculation_.parts ? &*calculation_.parts : nullptr,
                                         calculation_.bandWanted ? std::optional(calculation_.bandWanted->tolerances)
                                                                 : std::nullopt};
    const buildsheet::BuildSheet sheet =
        buildsheet::MakeBuildSheet(source, settings_.title, settings_.notes, page.toStdString());
    const char separator = DecimalSeparator();
    std::string content;
    if (path.endsWith(QStringLiteral(".pdf"), Qt::CaseInsensitive)) {
        content = BuildSheetPdf(sheet, separator).toStdString();
    } else if (path.endsWith(QStringLiteral(".svg"), Qt::CaseInsensitive)) {
        content = buildsheet::BuildSheetSvg(sheet, separator);
    } else if (path.endsWith(QStringLiteral(".csv"), Qt::CaseInsensitive)) {
        std::ostringstream out;
        buildsheet::WriteMaterialsCsv(out, sheet, separator);
        content = std::move(out).str();
    } else {
        return ExportFailed(tr("súbor musí končiť na .pdf, .svg alebo .csv: %1").arg(path));
    }
    if (const auto reason = WriteFileAtomically(path.toStdString(), content))
        return ExportFailed(tr("%1 sa nedá zapísať: %2").arg(path, QString::fromStdString(*reason)));
    status_->setText(tr("Exportované do %1").arg(path));
    return true;
}

bool DesignWindow::ExportResponse(const QString& path)
{
    if (!calculation_.Analysed())
        return ExportFailed(calculation_.problems.empty() ? tr("návrh nemá priebeh")
                                                  : QString::fromStdString(calculation_.problems.front().text));
    // A file has its band, whether or not the window has drawn it yet.
    if (calculation_.BandMissing()) {
        const WaitCursor waiting;
        WaitForBand();
    }
    if (calculation_.BandMissing()) {
        // None is being drawn: it is drawn here, once more, for the file.
        try {
            calculation_.report.bands = (drawBand_ ? drawBand_ : BandDrawing(&BandOf))(calculation_, nullptr);
        } catch (const std::exception& error) {
            return ExportFailed(WhyNoBand(error));
        }
        bandFailure_.clear();
        plot_->Plot().Show(&calculation_.report, QString(), PlotWidget::Current,
                           calculation_.step ? &*calculation_.step : nullptr);
        ShowSummary();
    }
    // A value that cannot be computed has no place in a file that looks complete, as with crossover-calc.
    if (const auto missing = MissingValuesMessage(calculation_.report))
        return ExportFailed(QString::fromStdString(*missing));
    std::string content;
    if (path.endsWith(QStringLiteral(".png"), Qt::CaseInsensitive)) {
        plot::PlotInput input = ResponsePlotInput(calculation_.report);
        input.step = calculation_.step ? &*calculation_.step : nullptr;
        const plot::PlotLayout layout(input, plot_->Plot().View());
        QImage image(int(std::ceil(layout.Width())), int(std::ceil(layout.Height())), QImage::Format_RGB32);
        {
            QPainter painter(&image);
            plot::QtPainter surface(painter);
            layout.Draw(surface);
        }
        QByteArray bytes;
        QBuffer buffer(&bytes);
        if (image.isNull() || !buffer.open(QIODevice::WriteOnly) || !image.save(&buffer, "PNG"))
            return ExportFailed(tr("obrázok PNG sa nedá vytvoriť"));
        content = bytes.toStdString();
    } else {
        const ResponseFormat* format = FormatOfPath(path.toStdString());
        if (format == nullptr)
            return ExportFailed(tr("súbor musí končiť na .svg, .png, .csv alebo .json: %1").arg(path));
        std::ostringstream out;
        format->write(out, calculation_.report, DecimalSeparator());
        content = std::move(out).str();
    }
    if (const auto reason = WriteFileAtomically(path.toStdString(), content))
        return ExportFailed(tr("%1 sa nedá zapísať: %2").arg(path, QString::fromStdString(*reason)));
    status_->setText(tr("Exportované do %1").arg(path));
    return true;
}

bool DesignWindow::eventFilter(QObject* watched, QEvent* event)
{
    // An entry's own undo knows only its text, and would be one more step of the design's:
    // left unaccepted, the keys reach the window's actions and step through the design's history.
    if (event->type() == QEvent::ShortcutOverride) {
        const QKeySequence pressed(static_cast<QKeyEvent*>(event)->keyCombination());
        for (const QAction* action : {undoAction_, redoAction_})
            if (action->shortcuts().contains(pressed)) {
                event->ignore();
                return true;
            }
    }
    return QMainWindow::eventFilter(watched, event);
}

void DesignWindow::closeEvent(QCloseEvent* event)
{
    if (KeepChangesOrDiscard())
        event->accept();
    else
        event->ignore();
}

}  // namespace crossover::designer
