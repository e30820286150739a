#include "build_sheet_pdf.h"

#include <algorithm>

#include <QBuffer>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>

#include "qt_painter.h"
#include "sheet_layout.h"

namespace crossover::designer {
namespace {

QPageLayout::Orientation OrientationOf(const buildsheet::SheetPage& page)
{
    return page.width > page.height ? QPageLayout::Landscape : QPageLayout::Portrait;
}

}  // namespace

QByteArray BuildSheetPdf(const buildsheet::BuildSheet& sheet, char separator)
{
    const std::vector<buildsheet::SheetPage> pages = buildsheet::LayoutSheet(sheet, separator);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    {
        QPdfWriter writer(&buffer);
        writer.setCreator(QStringLiteral("crossover-designer"));
        writer.setTitle(QString::fromStdString(sheet.title.empty() ? sheet.pageCaption : sheet.title));
        writer.setResolution(300);
        writer.setPageLayout(QPageLayout(QPageSize(QPageSize::A4), OrientationOf(pages.front()),
                                         QMarginsF(10, 10, 10, 10), QPageLayout::Millimeter));
        QPainter painter;
        for (std::size_t i = 0; i < pages.size(); ++i) {
            const buildsheet::SheetPage& page = pages[i];
            if (i > 0) {
                writer.setPageOrientation(OrientationOf(page));
                writer.newPage();
            } else {
                painter.begin(&writer);
            }
            // The layout's pixels scaled to fill the printable area, never stretched.
            const QRect area = writer.pageLayout().paintRectPixels(writer.resolution());
            const double scale = std::min(area.width() / page.width, area.height() / page.height);
            painter.resetTransform();
            painter.scale(scale, scale);
            plot::QtPainter surface(painter);
            surface.Begin(page.width, page.height);
            buildsheet::DrawFigure(page.figure, surface);
        }
        painter.end();
    }
    return bytes;
}

}  // namespace crossover::designer
