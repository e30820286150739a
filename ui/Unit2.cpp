#include "Unit2.h"

#include <QImageReader>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPixmap>
#include <QTabWidget>
#include <qdrawutil.h>

#include <vector>

#include "keys.h"
#include "look.h"

namespace crossover::ui {
namespace {

using enum ResultCell;
using enum SlopePage;
using enum FilterSection;

enum class Column { Only, Left, Right };

// Where a cell sits in its panel; within a panel the cells are listed in tab order.
struct CellPlace {
    ResultCell cell;
    Column column;
    int row;
};

constexpr CellPlace kPlaces[] = {
    {LP6_L1, Column::Only, 0},   {BP6_L2, Column::Left, 0},   {BP6_C1, Column::Right, 0},
    {HP6_C2, Column::Only, 0},

    {LP12_L1, Column::Only, 0},  {LP12_C1, Column::Only, 1},  {BP12_L2, Column::Left, 0},
    {BP12_C2, Column::Left, 1},  {BP12_C3, Column::Right, 0}, {BP12_L3, Column::Right, 1},
    {HP12_C4, Column::Only, 0},  {HP12_L4, Column::Only, 1},

    {LP18_L1, Column::Only, 0},  {LP18_C1, Column::Only, 1},  {LP18_L2, Column::Only, 2},
    {BP18_L3, Column::Left, 0},  {BP18_C2, Column::Left, 1},  {BP18_L4, Column::Left, 2},
    {BP18_C3, Column::Right, 0}, {BP18_L5, Column::Right, 1}, {BP18_C4, Column::Right, 2},
    {HP18_C5, Column::Only, 0},  {HP18_L6, Column::Only, 1},  {HP18_C6, Column::Only, 2},

    {PAD_R1, Column::Only, 0},   {PAD_R2, Column::Only, 1},
};

struct PanelRow {
    const char* name;
    SlopePage page;
    FilterSection section;
    int tabOrder;  // among the panels of its page
    const char* image;
    QRect imageBox;
    const char* picture;
};

constexpr std::size_t kPanelCount = 10;

const PanelRow kPanels[kPanelCount] = {
    {"Panel5", Slope6dB, LowPass, 1, "Image5", {40, 8, 105, 105}, ":/lp6.svg"},
    {"Panel4", Slope6dB, BandPass, 0, "Image4", {48, 8, 169, 105}, ":/bp6.svg"},
    {"Panel6", Slope6dB, HighPass, 2, "Image6", {40, 8, 113, 105}, ":/hp6.svg"},
    {"Panel10", Slope12dB, LowPass, 1, "Image10", {8, 8, 169, 105}, ":/lp12.svg"},
    {"Panel11", Slope12dB, BandPass, 0, "Image11", {24, 8, 217, 105}, ":/bp12.svg"},
    {"Panel12", Slope12dB, HighPass, 2, "Image12", {24, 8, 145, 105}, ":/hp12.svg"},
    {"Panel1", Slope18dB, LowPass, 0, "Image1", {8, 8, 169, 105}, ":/lp18.svg"},
    {"Panel2", Slope18dB, BandPass, 1, "Image2", {8, 8, 233, 105}, ":/bp18.svg"},
    {"Panel3", Slope18dB, HighPass, 2, "Image3", {24, 8, 153, 105}, ":/hp18.svg"},
    // The attenuation page shows its panel alone, level with the left-hand panels
    // of the slope pages and without a heading.
    {"Panel8", Attenuation, Pad, 0, "Image8", {32, 8, 137, 105}, ":/pad.svg"},
};

struct SectionLayout {
    QPoint heading;
    QRect panel;
};

SectionLayout LayoutOf(FilterSection section)
{
    switch (section) {
    case LowPass: return {{56, 8}, {8, 24, 185, 209}};
    case BandPass: return {{272, 8}, {200, 24, 249, 209}};
    case HighPass: return {{512, 8}, {456, 24, 185, 209}};
    case Pad: return {{}, {8, 8, 185, 209}};
    }
    return {};
}

// Left edges of the component label, the field and the unit label.
struct ColumnEdges {
    int label, field, unit;
};

ColumnEdges EdgesOf(FilterSection section, Column column)
{
    if (column == Column::Left)
        return {4, 32, 100};
    if (column == Column::Right)
        return {124, 152, 220};
    return section == HighPass ? ColumnEdges{36, 64, 132} : ColumnEdges{28, 56, 124};
}

int RowTop(SlopePage page, int row) { return page == Slope6dB ? 136 : 128 + 24 * row; }

// Children of a panel are placed in its client area, inside the two-pixel edge.
constexpr int kEdge = 2;

// A white panel in a sunken client edge, with the panel's own thin raised bevel inside it.
class SunkenPanel final : public QWidget {
public:
    using QWidget::QWidget;

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.fillRect(rect(), Qt::white);
        qDrawWinPanel(&painter, rect(), palette(), true);
        qDrawShadePanel(&painter, rect().adjusted(kEdge, kEdge, -kEdge, -kEdge), palette(), false, 1);
    }
};

// An entry with a flat one-pixel border instead of a three-dimensional edge. Painted
// rather than styled, because a style sheet per field slows down start-up.
class FlatField final : public QLineEdit {
public:
    explicit FlatField(QWidget* parent) : QLineEdit(parent)
    {
        setFrame(false);
        setTextMargins(1, 1, 1, 1);
        setFont(BoldFont());
        SetBackground(*this, Qt::white);
    }

protected:
    // Alt with a letter is left to the window, which does nothing with it, rather than typed.
    void keyPressEvent(QKeyEvent* event) override
    {
        if (IsAltWithCharacter(*event)) {
            event->ignore();
            return;
        }
        QLineEdit::keyPressEvent(event);
    }

    void paintEvent(QPaintEvent* event) override
    {
        QLineEdit::paintEvent(event);
        QPainter painter(this);
        painter.setPen(palette().color(QPalette::WindowText));
        painter.drawRect(rect().adjusted(0, 0, -1, -1));
    }
};

QLabel* BoldLabel(const QString& text, QWidget* parent, QPoint at, const QString& name)
{
    auto* label = new QLabel(text, parent);
    label->setObjectName(name);
    label->setFont(BoldFont());
    PlaceLabel(*label, at);
    return label;
}

QString FromView(std::string_view text) { return QString::fromUtf8(text.data(), qsizetype(text.size())); }

void DrawPicture(QLabel& box, const QString& resource)
{
    QImageReader reader(resource);
    const qreal ratio = box.devicePixelRatioF();
    reader.setScaledSize(reader.size() * ratio);
    QImage image = reader.read();
    image.setDevicePixelRatio(ratio);
    box.setPixmap(QPixmap::fromImage(image));
}

}  // namespace

TForm2::TForm2()
{
    setObjectName(QStringLiteral("Form2"));
    setWindowTitle(QStringLiteral("Vypočítané hodnoty"));
    setFont(DefaultFont());
    setFixedSize(658, 265);
}

void TForm2::BuildControls()
{
    if (PageControl1 != nullptr)
        return;

    PageControl1 = new QTabWidget(this);
    PageControl1->setObjectName(QStringLiteral("PageControl1"));
    PageControl1->setGeometry(0, 0, 657, 265);
    QWidget** const pages[] = {&TabSheet1, &TabSheet2, &TabSheet3, &TabSheet4};
    for (SlopePage page : {Slope6dB, Slope12dB, Slope18dB, Attenuation}) {
        const auto index = static_cast<int>(page);
        auto* sheet = new QWidget;
        sheet->setObjectName(QStringLiteral("TabSheet%1").arg(index + 1));
        PageControl1->addTab(sheet, FromView(PageCaption(page)));
        *pages[index] = sheet;
    }
    PageControl1->setCurrentIndex(0);
    CreatePanels();
    connect(PageControl1, &QTabWidget::currentChanged, this, [this](int page) {
        if (isVisible())
            DrawPicturesOf(page);
    });
}

void TForm2::CreatePanels()
{
    QWidget* const sheets[] = {TabSheet1, TabSheet2, TabSheet3, TabSheet4};

    for (SlopePage page : {Slope6dB, Slope12dB, Slope18dB}) {
        const auto pageIndex = static_cast<int>(page);
        for (FilterSection section : {LowPass, BandPass, HighPass}) {
            const int number = 53 + 3 * pageIndex + static_cast<int>(section);
            QLabel* heading = BoldLabel(FromView(SectionCaption(section)), sheets[pageIndex],
                                        LayoutOf(section).heading, QStringLiteral("Label%1").arg(number));
            SetTextColour(*heading, kBlue);
        }
    }

    std::array<QWidget*, kPanelCount> panels{};
    for (std::size_t p = 0; p < kPanelCount; ++p) {
        const PanelRow& row = kPanels[p];
        auto* panel = new SunkenPanel(sheets[static_cast<int>(row.page)]);
        panel->setObjectName(QLatin1String(row.name));
        panel->setGeometry(LayoutOf(row.section).panel);
        auto* picture = new QLabel(panel);
        picture->setObjectName(QLatin1String(row.image));
        picture->setGeometry(row.imageBox.translated(kEdge, kEdge));
        picture->setAlignment(Qt::AlignLeft | Qt::AlignTop);
        pictures_[p] = picture;
        panels[p] = panel;
    }

    const auto panelOf = [&panels](const CellInfo& info) {
        for (std::size_t p = 0; p < kPanelCount; ++p)
            if (kPanels[p].page == info.page && kPanels[p].section == info.section)
                return p;
        return kPanelCount;
    };

    // Focus runs page by page, panel by panel in each page's order, field by field.
    std::array<std::vector<QWidget*>, kPanelCount> panelFields;
    for (const CellPlace& place : kPlaces) {
        const CellInfo& info = Info(place.cell);
        const std::size_t p = panelOf(info);
        const auto index = static_cast<std::size_t>(place.cell);
        const ColumnEdges edges = EdgesOf(info.section, place.column);
        const int top = RowTop(info.page, place.row) + kEdge;
        QWidget* panel = panels[p];

        // Component and unit labels are numbered in the order of the cell table.
        const int labelNumber = 1 + 2 * static_cast<int>(index);
        BoldLabel(FromView(info.label), panel, {edges.label + kEdge, top + 2},
                  QStringLiteral("Label%1").arg(labelNumber));
        BoldLabel(FromView(info.unit), panel, {edges.unit + kEdge, top + 2},
                  QStringLiteral("Label%1").arg(labelNumber + 1));

        auto* field = new FlatField(panel);
        field->setObjectName(FromView(info.field));
        field->setGeometry(edges.field + kEdge, top, 65, 19);
        fields_[index] = field;
        panelFields[p].push_back(field);
    }

    QWidget* previous = PageControl1;
    for (SlopePage page : {Slope6dB, Slope12dB, Slope18dB, Attenuation})
        for (int order = 0; order < 3; ++order)
            for (std::size_t p = 0; p < kPanelCount; ++p)
                if (kPanels[p].page == page && kPanels[p].tabOrder == order)
                    for (QWidget* field : panelFields[p]) {
                        setTabOrder(previous, field);
                        previous = field;
                    }
}

QLineEdit* TForm2::Field(ResultCell cell)
{
    BuildControls();
    return fields_[static_cast<std::size_t>(cell)];
}

void TForm2::SetCell(ResultCell cell, const std::string& text)
{
    // A calculation that stops with an error may write cells of a window never shown.
    QLineEdit* field = Field(cell);
    field->setText(QString::fromStdString(text));
    field->setCursorPosition(0);
}

void TForm2::ShowResults() { ShowInFront(*this, placedBefore_); }

void TForm2::setVisible(bool visible)
{
    // However the window comes to be shown, it shows with its controls.
    if (visible)
        BuildControls();
    QWidget::setVisible(visible);
}

void TForm2::showEvent(QShowEvent* event)
{
    // Pictures are drawn page by page as each first comes into view: neither
    // start-up nor the first results need the pages the user has not opened.
    DrawPicturesOf(PageControl1->currentIndex());
    QWidget::showEvent(event);
}

void TForm2::DrawPicturesOf(int page)
{
    for (std::size_t p = 0; p < kPanelCount; ++p)
        if (static_cast<int>(kPanels[p].page) == page && pictures_[p]->pixmap().isNull())
            DrawPicture(*pictures_[p], QLatin1String(kPanels[p].picture));
}

}  // namespace crossover::ui
