#pragma once

#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include <QPixmap>
#include <QWidget>

class QScrollBar;

#include "plot_layout.h"
#include "qt_painter.h"
#include "response_files.h"

namespace crossover::designer {

// The response plot drawn by its one layout on the screen, with what a window
// adds: the value of each visible trace under the mouse, zoom and pan of the
// frequency range (wheel, drag, double-click back to the whole grid, and the
// keys + − ← → 0), the traces and the phase chosen through the view.
class PlotWidget : public QWidget {
    Q_OBJECT

public:
    explicit PlotWidget(QWidget* parent = nullptr);

    // Whether the curves are the design's, or the last ones it had while it is wrong.
    enum Shown { Current, Stale };
    // The report must live until the next Show; none leaves the plot empty with `why`.
    // Stale curves are drawn greyed, with `why` over them.
    // The step responses, when given, are the report's pages' and must live as long.
    void Show(const engine::ResponseReport* report, const QString& why = QString(), Shown shown = Current,
              const analysis::StepResponse* step = nullptr);

    // Leaves the plot white in the window's first frame and draws it in the next,
    // then calls `then`: a starting program shows its window sooner.
    void HoldFirstFrame(std::function<void()> then = {});

    // The view chosen through the window; the layout adds the widget's size to it, a file does not.
    const plot::PlotView& View() const { return view_; }
    void SetView(const plot::PlotView& view);
    // The page shown alone by its id in the response files ("18dB", "LR4"): empty
    // for the alignment page when there is one, else the first; none for every page.
    void SetPage(const std::optional<std::string>& id);
    // The id of the page drawn alone; none while every page is.
    std::optional<std::string> ShownPage() const;
    // The pages of the curves shown, by id, with their captions.
    const std::vector<std::pair<std::string, QString>>& Pages() const { return pages_; }
    // The frequency range shown; the whole grid unless zoomed.
    std::pair<long double, long double> Range() const;

    QString Readout() const { return readout_; }
    int Frames() const { return frames_; }
    // Whether the plot shows the design's own curves; stale ones do not count.
    bool HasPlot() const { return layout_.has_value() && !stale_; }
    bool ShowsStale() const { return layout_.has_value() && stale_; }
    // Where the widget shows a frequency in the first panel of a kind on a row.
    std::optional<QPointF> PointAt(std::size_t row, plot::PanelKind kind, long double frequency) const;
    // The layout drawn, at the widget's pixels for its font; none without curves.
    const plot::PlotLayout* Layout() const { return layout_ ? &*layout_ : nullptr; }
    // Whether the plot is taller than the widget and scrolls.
    bool Scrolls() const;

Q_SIGNALS:
    void ReadoutChanged(const QString& text);
    // Other curves have other pages.
    void PagesChanged();

protected:
    void paintEvent(QPaintEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void Relayout();
    // The layout again for the same curves, filling the widget.
    void Refit();
    QTransform LayoutToWidget() const;
    plot::Point LayoutPoint(QPointF widget) const;
    void SetRange(long double from, long double to);
    // Zoom by a factor of the range's width in decades about a frequency.
    void Zoom(long double about, double factor);
    void Pan(double decades);
    void SetReadout(const QString& text);
    QString ReadoutAt(QPointF widget) const;

    const engine::ResponseReport* report_ = nullptr;
    const analysis::StepResponse* step_ = nullptr;
    std::pair<long double, long double> grid_{0, 0};  // of the last plot, for keeping its zoom
    QString why_;
    bool stale_ = false;
    plot::PlotInput input_;
    plot::PlotView view_;
    std::optional<plot::PlotLayout> layout_;
    std::optional<std::string> page_ = std::string();
    std::vector<std::pair<std::string, QString>> pages_;
    std::optional<QPointF> dragFrom_;
    std::pair<long double, long double> dragRange_;
    double dragWidth_ = 1;
    QString readout_;
    int frames_ = 0;
    plot::ShapedTexts shapedTexts_;  // the labels, shaped once for every frame
    // The layout's background as last drawn, with the calls that drew it.
    struct Background {
        std::string calls;
        QPixmap pixmap;
    };
    Background background_;
    void DrawBackground(QPainter& painter);
    bool held_ = false;
    std::function<void()> afterHold_;
    // Rows too many for the widget's height at a readable size scroll.
    QScrollBar* scroll_ = nullptr;
};

}  // namespace crossover::designer
