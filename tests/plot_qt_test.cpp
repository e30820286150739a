// The QPainter back end draws what the layout asks where the layout says: the
// pixels under a curve's points carry its colour, and the clip holds.
#include <QGuiApplication>
#include <QImage>
#include <QPainter>

#include <gtest/gtest.h>

#include "plot_fixture.h"
#include "plot_layout.h"
#include "qt_painter.h"

using namespace plot_fixture;
using crossover::plot::PanelKind;
using crossover::plot::PlotLayout;

namespace {

QImage Render(const PlotLayout& layout, crossover::plot::ShapedTexts* shaped = nullptr)
{
    QImage image(static_cast<int>(layout.Width()), static_cast<int>(std::ceil(layout.Height())), QImage::Format_RGB32);
    image.fill(Qt::black);  // Begin must paint it white
    QPainter painter(&image);
    crossover::plot::QtPainter surface(painter, 0, shaped);
    layout.Draw(surface);
    painter.end();
    return image;
}

// Near enough, after antialiasing, to the colour a curve of 1.7 pixels leaves at its centre.
bool Near(QColor pixel, QColor expected)
{
    return std::abs(pixel.red() - expected.red()) < 40 && std::abs(pixel.green() - expected.green()) < 40
           && std::abs(pixel.blue() - expected.blue()) < 40;
}

}  // namespace

TEST(PlotQt, TheCurvesLieWhereTheLayoutSaysAndNothingLeavesItsPanel)
{
    const std::size_t n = 200;
    std::vector<Complex> gain(n, Complex(0.5L));  // -6.02 dB
    for (std::size_t i = 150; i < n; ++i)
        gain[i] = 1e4L;  // +80 dB: above the ceiling, clipped at the panel's top
    const auto response = OnePage(Grid(n), gain, std::vector<Complex>(n, Complex(8)));
    const auto input = InputOf(response);
    crossover::plot::PlotView view;
    view.visible.sum = false;
    const PlotLayout layout(input, view);
    const QImage image = Render(layout);

    const auto& level = layout.Panels().at(0);
    ASSERT_EQ(level.kind, PanelKind::Level);
    const int y = static_cast<int>(std::floor(level.Y(20 * std::log10(0.5L))));
    for (const long double f : {30.0L, 100.0L, 300.0L}) {
        const int x = static_cast<int>(level.X(f));
        const QColor pixel = image.pixelColor(x, y).lightness() < image.pixelColor(x, y + 1).lightness()
                                 ? image.pixelColor(x, y)
                                 : image.pixelColor(x, y + 1);
        EXPECT_TRUE(Near(pixel, QColor(kWooferColour))) << static_cast<double>(f) << " " << pixel.name().toStdString();
    }
    // Where the curve runs above the panel, the clip leaves the row's white margin white.
    const int x = static_cast<int>(level.X(20000));
    EXPECT_EQ(image.pixelColor(x, static_cast<int>(level.box.top) - 4), QColor(Qt::white));
    EXPECT_EQ(image.pixelColor(5, 5), QColor(Qt::white));
    // The frame of the panel is drawn.
    EXPECT_LT(image.pixelColor(static_cast<int>(level.box.left), y).lightness(), 200);
}

// Labels kept from earlier frames draw as those shaped anew, in each frame's own
// sizes: a keeper shared by pictures of other sizes of text gives each its own.
TEST(PlotQt, LabelsKeptFromEarlierFramesDrawAsThoseShapedAnew)
{
    const std::size_t n = 200;
    const auto response = OnePage(Grid(n), std::vector<Complex>(n, Complex(0.5L)), std::vector<Complex>(n, Complex(8)));
    const auto input = InputOf(response);
    crossover::plot::ShapedTexts kept;
    for (const double textPx : {12.0, 19.0, 12.0}) {
        crossover::plot::PlotView view;
        view.fit = crossover::plot::Size{900, 500};
        view.minimumTextPx = textPx;
        const PlotLayout layout(input, view);
        EXPECT_EQ(Render(layout, &kept), Render(layout)) << textPx;
    }
}

// The background and the foreground drawn one over the other are the picture drawn whole.
TEST(PlotQt, TheTwoLayersAreThePictureDrawnWhole)
{
    const std::size_t n = 200;
    const auto response = OnePage(Grid(n), std::vector<Complex>(n, Complex(0.5L)), std::vector<Complex>(n, Complex(8)));
    const auto input = InputOf(response);
    for (const bool fitted : {false, true}) {
        crossover::plot::PlotView view;
        if (fitted) {
            view.fit = crossover::plot::Size{900, 500};
            view.minimumTextPx = 12;
        }
        const PlotLayout layout(input, view);
        QImage layered(static_cast<int>(layout.Width()), static_cast<int>(std::ceil(layout.Height())),
                       QImage::Format_RGB32);
        QPainter painter(&layered);
        crossover::plot::QtPainter background(painter);
        layout.DrawBackground(background);
        crossover::plot::QtPainter foreground(painter);
        layout.DrawForeground(foreground);
        painter.end();
        EXPECT_EQ(layered, Render(layout)) << fitted;
    }
}

int main(int argc, char** argv)
{
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication application(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
