#include "plot_widget.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <utility>

#include <QFontInfo>
#include <QKeyEvent>
#include <QScrollBar>
#include <QMouseEvent>
#include <QResizeEvent>
#include <QPainter>
#include <QPixmap>
#include <QTimer>
#include <QWheelEvent>

#include "call_log.h"
#include "qt_painter.h"
#include "response_plot.h"
#include "separator.h"

namespace crossover::designer {

using namespace report;

namespace {

using analysis::Complex;

// Up to this many pixels a pen is drawn one pixel wide, which keeps an edit's frame quick: the
// drivers' and the load's curves, while the sums stay wider.
constexpr double kHairlines = 2;

QString Text(const std::string& text) { return QString::fromStdString(text); }

// Two decimals, which a reader compares at a glance; never "-0.00".
QString Number(long double x)
{
    QString text = QString::number(double(x), 'f', 2);
    if (text == QStringLiteral("-0.00"))
        text.remove(0, 1);
    return text.replace(QLatin1Char('.'), QLatin1Char(DecimalSeparator()));
}

// The grid point nearest to f on the logarithmic axis.
std::size_t NearestIndex(const std::vector<long double>& frequencies, long double f)
{
    const auto above = std::lower_bound(frequencies.begin(), frequencies.end(), f);
    if (above == frequencies.begin())
        return 0;
    if (above == frequencies.end())
        return frequencies.size() - 1;
    const auto below = above - 1;
    return std::size_t((f / *below < *above / f ? below : above) - frequencies.begin());
}

// The value of a trace at a grid point as its panel draws it.
QString ValueText(plot::PanelKind kind, bool spl, const analysis::Trace& trace, std::size_t i)
{
    const Complex value = trace.values[i];
    switch (kind) {
    case plot::PanelKind::Level:
        return Number(20 * std::log10(std::abs(value))) + (spl ? QStringLiteral(" dB SPL") : QStringLiteral(" dB"));
    case plot::PanelKind::Phase:
        return Number(std::arg(value) * 180 / std::numbers::pi_v<long double>) + QStringLiteral("°");
    case plot::PanelKind::GroupDelay: {
        const long double ms = trace.Slice(i, 1).GroupDelaysMs().front();
        return std::isfinite(ms) ? Number(ms) + QStringLiteral(" ms") : QStringLiteral("—");
    }
    case plot::PanelKind::Load: break;
    case plot::PanelKind::Step: break;  // read apart, from the time samples
    }
    return Number(std::abs(value)) + QStringLiteral(" Ω");
}

}  // namespace

PlotWidget::PlotWidget(QWidget* parent) : QWidget(parent)
{
    setMouseTracking(true);
    setFocusPolicy(Qt::StrongFocus);
    setMinimumSize(320, 200);
    scroll_ = new QScrollBar(Qt::Vertical, this);
    scroll_->hide();
    connect(scroll_, &QScrollBar::valueChanged, this, [this] { update(); });
}

bool PlotWidget::Scrolls() const { return scroll_->isVisible(); }

void PlotWidget::Show(const ResponseReport* report, const QString& why, Shown shown,
                      const analysis::StepResponse* step)
{
    report_ = report != nullptr && !report->exact.pages.empty() ? report : nullptr;
    step_ = report_ != nullptr ? step : nullptr;
    why_ = why;
    stale_ = shown == Stale;
    // A zoomed range stays while the design changes, as long as the grid does.
    const std::pair<long double, long double> grid =
        report_ != nullptr ? std::pair{report_->exact.frequencies.front(), report_->exact.frequencies.back()}
                           : std::pair{0.0L, 0.0L};
    if (grid != grid_)
        view_.range.reset();
    if (report_ != nullptr)
        grid_ = grid;
    std::vector<std::pair<std::string, QString>> pages;
    if (report_ != nullptr)
        for (const analysis::PageResponse& page : report_->exact.pages)
            pages.emplace_back(PageId(page), Text(PageCaptionOf(page)));
    const bool pagesChanged = pages != pages_ && report_ != nullptr;
    if (pagesChanged)
        pages_ = std::move(pages);
    Relayout();
    if (pagesChanged)
        Q_EMIT PagesChanged();
}

void PlotWidget::SetPage(const std::optional<std::string>& id)
{
    page_ = id;
    Relayout();
}

std::optional<std::string> PlotWidget::ShownPage() const
{
    if (!view_.page || *view_.page >= pages_.size())
        return std::nullopt;
    return pages_[*view_.page].first;
}

void PlotWidget::HoldFirstFrame(std::function<void()> then)
{
    held_ = true;
    afterHold_ = std::move(then);
}

void PlotWidget::SetView(const plot::PlotView& view)
{
    view_ = view;
    Relayout();
}

void PlotWidget::Relayout()
{
    layout_.reset();
    // A page the curves do not have shows the default one: the alignment page when there is one.
    view_.page.reset();
    if (page_ && !pages_.empty()) {
        view_.page = 0;
        for (std::size_t i = 0; i < pages_.size(); ++i)
            if (report_ != nullptr && i < report_->exact.pages.size() && report_->exact.pages[i].alignment)
                view_.page = i;
        for (std::size_t i = 0; i < pages_.size(); ++i)
            if (pages_[i].first == *page_)
                view_.page = i;
    }
    if (report_ != nullptr) {
        input_ = ResponsePlotInput(*report_);
        input_.step = step_;
    }
    Refit();
    SetReadout(QString());
}

void PlotWidget::Refit()
{
    bool scrolls = false;
    if (report_ != nullptr) {
        // Laid out at the widget's pixels, its text no smaller than the window's own.
        plot::PlotView view = view_;
        view.minimumTextPx = QFontInfo(font()).pixelSize();
        // First at the width the last layout had: the scroll bar's room taken or not, laid out again only
        // when that changes. A narrower plot is never lower, so the second answer holds.
        const int bar = scroll_->sizeHint().width();
        scrolls = scroll_->isVisible();
        view.fit = plot::Size{double(width() - (scrolls ? bar : 0)), double(height())};
        layout_.emplace(input_, view);
        if (const bool tall = layout_->Height() > height() + 0.5; tall != scrolls) {
            scrolls = tall;
            view.fit->width = double(width() - (scrolls ? bar : 0));
            layout_.emplace(input_, view);
        }
        // What the plot leaves undrawn of its curves' assumptions.
        QStringList notes;
        for (const std::string& note : layout_->Notes())
            notes.append(Text(note));
        setToolTip(notes.join(QLatin1Char('\n')));
    } else {
        setToolTip(QString());
    }
    if (scrolls) {
        const int width = scroll_->sizeHint().width();
        scroll_->setGeometry(this->width() - width, 0, width, height());
        scroll_->setRange(0, int(std::ceil(layout_->Height())) - height());
        scroll_->setPageStep(height());
        scroll_->setSingleStep(QFontInfo(font()).pixelSize() * 3);
        scroll_->show();
    } else {
        scroll_->setValue(0);
        scroll_->hide();
    }
    update();
}

void PlotWidget::resizeEvent(QResizeEvent*)
{
    // Only the panels move; the curves' input stays.
    Refit();
}

void PlotWidget::changeEvent(QEvent* event)
{
    // The plot's text follows the window's.
    if (event->type() == QEvent::FontChange)
        Refit();
    QWidget::changeEvent(event);
}

std::pair<long double, long double> PlotWidget::Range() const
{
    if (view_.range)
        return *view_.range;
    if (report_ == nullptr)
        return {0, 0};
    return {report_->exact.frequencies.front(), report_->exact.frequencies.back()};
}

QTransform PlotWidget::LayoutToWidget() const
{
    // One pixel of the layout is one of the widget's; a taller plot is scrolled.
    QTransform transform;
    transform.translate(0, scroll_->isVisible() ? -scroll_->value() : 0);
    return transform;
}

plot::Point PlotWidget::LayoutPoint(QPointF widget) const
{
    const QPointF point = LayoutToWidget().inverted().map(widget);
    return {point.x(), point.y()};
}

std::optional<QPointF> PlotWidget::PointAt(std::size_t row, plot::PanelKind kind, long double frequency) const
{
    if (!layout_)
        return std::nullopt;
    for (const plot::Panel& panel : layout_->Panels())
        if (panel.row == row && panel.kind == kind)
            return LayoutToWidget().map(
                QPointF(panel.X(frequency), (panel.box.top + panel.box.bottom) / 2));
    return std::nullopt;
}

// The layout's legend, captions, grid and scales, drawn again only when they
// change: an edit mostly moves the curves alone.
void PlotWidget::DrawBackground(QPainter& painter)
{
    plot::CallLog calls;
    layout_->DrawBackground(calls);
    const qreal ratio = devicePixelRatioF();
    if (calls.Log() != background_.calls || background_.pixmap.isNull() || background_.pixmap.devicePixelRatio() != ratio) {
        QPixmap pixmap(QSize(int(std::ceil(layout_->Width() * ratio)), int(std::ceil(layout_->Height() * ratio))));
        pixmap.setDevicePixelRatio(ratio);
        pixmap.fill(Qt::white);
        QPainter onPixmap(&pixmap);
        plot::QtPainter surface(onPixmap, kHairlines, &shapedTexts_);
        layout_->DrawBackground(surface);
        onPixmap.end();
        background_ = {calls.Log(), std::move(pixmap)};
    }
    painter.drawPixmap(QPointF(0, 0), background_.pixmap);
}

void PlotWidget::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    if (held_) {
        held_ = false;
        painter.fillRect(rect(), Qt::white);
        // Once this frame is out: a zero timer runs after the paint has been flushed.
        QTimer::singleShot(0, this, [this] {
            update();
            if (afterHold_)
                std::exchange(afterHold_, {})();
        });
        return;
    }
    ++frames_;
    if (!layout_) {
        painter.fillRect(rect(), palette().window());
        painter.drawText(rect().adjusted(12, 12, -12, -12), Qt::AlignCenter | Qt::TextWordWrap,
                         why_.isEmpty() ? tr("Bez priebehu.") : tr("Bez priebehu: %1").arg(why_));
    } else {
        painter.fillRect(rect(), Qt::white);
        painter.save();
        painter.setTransform(LayoutToWidget());
        DrawBackground(painter);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setRenderHint(QPainter::TextAntialiasing);
        plot::QtPainter surface(painter, kHairlines, &shapedTexts_);
        layout_->DrawForeground(surface);
        painter.restore();
    }
    if (layout_ && stale_) {
        // Greyed under a veil: the curves of the design as it was before the entry went wrong.
        painter.fillRect(rect(), QColor(255, 255, 255, 170));
        if (!why_.isEmpty()) {
            const QRect box = rect().adjusted(24, 24, -24, -24);
            QRect text = painter.boundingRect(box, Qt::AlignHCenter | Qt::AlignTop | Qt::TextWordWrap, why_);
            painter.fillRect(text.adjusted(-8, -4, 8, 4), QColor(255, 240, 240));
            painter.setPen(QColor(176, 0, 0));
            painter.drawText(text, Qt::AlignHCenter | Qt::AlignTop | Qt::TextWordWrap, why_);
        }
    }
    // Reached by Tab, the plot says so: its keys zoom and pan.
    if (hasFocus()) {
        painter.setPen(QPen(palette().color(QPalette::Highlight), 2));
        painter.setBrush(Qt::NoBrush);
        painter.drawRect(QRectF(rect()).adjusted(1, 1, -1, -1));
    }
}

void PlotWidget::focusInEvent(QFocusEvent* event)
{
    update();
    QWidget::focusInEvent(event);
}

void PlotWidget::focusOutEvent(QFocusEvent* event)
{
    update();
    QWidget::focusOutEvent(event);
}

QString PlotWidget::ReadoutAt(QPointF widget) const
{
    if (!layout_)
        return {};
    const plot::Panel* panel = layout_->PanelAt(LayoutPoint(widget));
    if (panel == nullptr)
        return {};
    const analysis::PageResponse& page = report_->exact.pages[panel->row];
    if (panel->kind == plot::PanelKind::Step) {
        if (step_ == nullptr || panel->row >= step_->pages.size())
            return {};
        const analysis::PageStep& steps = step_->pages[panel->row];
        const bool spl = layout_->Spl() && !steps.splSum.empty();
        const std::vector<double>& sum = spl ? steps.splSum : steps.sum;
        // The sample nearest the time under the mouse; each stands for the end of its interval.
        const double ms = panel->TimeAt(LayoutPoint(widget).x);
        const double n = ms * double(step_->sampleRateHz) / 1000 + double(step_->points / 2) - 0.5;
        if (sum.empty() || !(n >= 0) || n > double(sum.size() - 1))
            return {};
        const std::size_t k = std::size_t(std::lround(n));
        const QString unit = spl ? QStringLiteral(" Pa") : QStringLiteral(" V");
        // The sections drawn, then the sum, as the other panels read them.
        QStringList parts;
        if (view_.visible.exact)
            for (const analysis::SectionStep& section : steps.sections) {
                const std::vector<double>& samples = spl ? section.spl : section.gain;
                if (view_.visible.sections[static_cast<std::size_t>(section.driver)] && k < samples.size())
                    parts.append(Text(std::string(SectionCaption(section.section))).toLower() + QLatin1Char(' ')
                                 + Number(samples[k]) + unit);
            }
        parts.append((spl ? tr("súčet SPL") : tr("súčet")) + QLatin1Char(' ') + Number(sum[k]) + unit);
        return QStringLiteral("%1 ms, %2: %3 %4")
            .arg(Number(step_->TimeMs(k)), Text(PageCaptionOf(page)), tr("skok"), parts.join(QStringLiteral(", ")));
    }
    const long double f = panel->FrequencyAt(LayoutPoint(widget).x);
    const std::size_t i = NearestIndex(report_->exact.frequencies, f);
    const analysis::PageResponse* built = report_->asBuilt && view_.visible.asBuilt
                                              ? &report_->asBuilt->pages[panel->row]
                                              : nullptr;
    QStringList parts;
    // The curves the panel draws: with every page's SPL sum, the sound pressure levels.
    const bool spl = layout_->Spl();
    const auto value = [&](const analysis::Trace& trace) { return ValueText(panel->kind, spl, trace, i); };
    const auto add = [&](const QString& name, const analysis::Trace& exact, const analysis::Trace* asBuilt) {
        QString text = name + QLatin1Char(' ');
        if (view_.visible.exact)
            text += value(exact);
        if (asBuilt != nullptr)
            text += (view_.visible.exact ? QStringLiteral(" (%1: %2)") : QStringLiteral("%1: %2"))
                        .arg(Text(plot::BuiltCaption(report_->seriesName)), value(*asBuilt));
        parts.append(text);
    };
    const auto level = [&](const analysis::SectionResponse& section) {
        return spl ? (section.spl ? &*section.spl : nullptr) : &section.gain;
    };
    const auto sum = [&](const analysis::PageResponse& page) {
        return spl ? (page.splSum ? &*page.splSum : nullptr) : &page.sum;
    };
    if (panel->kind == plot::PanelKind::Load) {
        if (view_.visible.load)
            add(tr("záťaž"), page.load, built != nullptr ? &built->load : nullptr);
        for (std::size_t d = 0; d < report_->exact.drivers.size(); ++d) {
            const auto& driver = report_->exact.drivers[d];
            const QString name = Text(std::string(DriverCaption(driver.driver))).toLower();
            if (view_.visible.driverOwn)
                parts.append(name + QLatin1Char(' ') + value(driver.own));
            if (view_.visible.driverCompensated)
                parts.append(name + tr(" s kompenzáciou ") + value(driver.compensated));
        }
    } else {
        for (std::size_t s = 0; s < page.sections.size(); ++s) {
            const analysis::SectionResponse& section = page.sections[s];
            if (!view_.visible.sections[static_cast<std::size_t>(section.driver)])
                continue;
            if (level(section) != nullptr)
                add(Text(std::string(SectionCaption(section.section))).toLower(), *level(section),
                    built != nullptr ? level(built->sections[s]) : nullptr);
        }
        if (view_.visible.sum && sum(page) != nullptr)
            add(spl ? tr("súčet SPL") : tr("súčet"), *sum(page), built != nullptr ? sum(*built) : nullptr);
    }
    return QStringLiteral("%1, %2: %3")
        .arg(Text(plot::HertzText(report_->exact.frequencies[i], DecimalSeparator())), Text(PageCaptionOf(page)),
             parts.join(QStringLiteral(", ")));
}

void PlotWidget::SetReadout(const QString& text)
{
    if (text == readout_)
        return;
    readout_ = text;
    Q_EMIT ReadoutChanged(readout_);
}

void PlotWidget::SetRange(long double from, long double to)
{
    const auto [first, last] = std::pair{report_->exact.frequencies.front(), report_->exact.frequencies.back()};
    from = std::max(from, first);
    to = std::min(to, last);
    // A tenth of an octave is as close as the grid's points make sense.
    if (!(to / from > std::pow(2.0L, 0.1L)))
        return;
    if (from == first && to == last)
        view_.range.reset();
    else
        view_.range = std::pair{from, to};
    Relayout();
}

void PlotWidget::Zoom(long double about, double factor)
{
    const auto [from, to] = Range();
    SetRange(about * std::pow(from / about, factor), about * std::pow(to / about, factor));
}

void PlotWidget::Pan(double decades)
{
    const auto [first, last] = std::pair{report_->exact.frequencies.front(), report_->exact.frequencies.back()};
    auto [from, to] = Range();
    long double step = std::pow(10.0L, decades);
    // Against an end the range stops rather than shrinks.
    step = std::clamp(step, first / from, last / to);
    SetRange(from * step, to * step);
}

void PlotWidget::mouseMoveEvent(QMouseEvent* event)
{
    if (dragFrom_ && layout_) {
        const double dx = LayoutPoint(event->position()).x - LayoutPoint(*dragFrom_).x;
        const double decades = -dx / dragWidth_ * std::log10(double(dragRange_.second / dragRange_.first));
        view_.range = dragRange_;
        Pan(decades);
    }
    SetReadout(ReadoutAt(event->position()));
}

void PlotWidget::mousePressEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton || !layout_)
        return;
    const plot::Panel* panel = layout_->PanelAt(LayoutPoint(event->position()));
    if (panel == nullptr)
        return;
    dragFrom_ = event->position();
    dragRange_ = Range();
    dragWidth_ = panel->box.right - panel->box.left;
}

void PlotWidget::mouseReleaseEvent(QMouseEvent*) { dragFrom_.reset(); }

void PlotWidget::mouseDoubleClickEvent(QMouseEvent*)
{
    if (layout_ && view_.range) {
        view_.range.reset();
        Relayout();
    }
}

void PlotWidget::wheelEvent(QWheelEvent* event)
{
    if (!layout_)
        return;
    const plot::Panel* panel = layout_->PanelAt(LayoutPoint(event->position()));
    // Off the panels, the wheel scrolls a plot taller than the widget.
    if (panel == nullptr && scroll_->isVisible()) {
        scroll_->setValue(scroll_->value() - event->angleDelta().y() * scroll_->singleStep() / 120);
        event->accept();
        return;
    }
    const long double about = panel != nullptr ? panel->FrequencyAt(LayoutPoint(event->position()).x)
                                               : std::sqrt(Range().first * Range().second);
    Zoom(about, std::pow(0.8, event->angleDelta().y() / 120.0));
    event->accept();
}

void PlotWidget::keyPressEvent(QKeyEvent* event)
{
    if (!layout_)
        return QWidget::keyPressEvent(event);
    const long double middle = std::sqrt(Range().first * Range().second);
    const double width = std::log10(double(Range().second / Range().first));
    switch (event->key()) {
    case Qt::Key_Plus: case Qt::Key_Equal: Zoom(middle, 0.8); break;
    case Qt::Key_Minus: Zoom(middle, 1.25); break;
    case Qt::Key_Left: Pan(-width / 8); break;
    case Qt::Key_Right: Pan(width / 8); break;
    case Qt::Key_0: case Qt::Key_Home:
        view_.range.reset();
        Relayout();
        break;
    default: QWidget::keyPressEvent(event);
    }
}

void PlotWidget::leaveEvent(QEvent*) { SetReadout(QString()); }

}  // namespace crossover::designer
