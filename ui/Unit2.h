#pragma once

#include <array>

#include <QWidget>

#include "sheet.h"

class QLabel;
class QLineEdit;
class QTabWidget;

namespace crossover::ui {

// The results window: the 26 result cells on four pages, each filter section in a
// white panel under its schematic picture. It is the calculation's ResultSheet.
class TForm2 : public QWidget, public ResultSheet {
    Q_OBJECT

public:
    TForm2();

    // Replaces the field's text and shows its beginning; changes nothing else.
    void SetCell(ResultCell cell, const std::string& text) override;
    // Visible, in front and active; centred on the desktop the first time only.
    void ShowResults();

    QTabWidget* PageControl1;
    QWidget* TabSheet1;
    QWidget* TabSheet2;
    QWidget* TabSheet3;
    QWidget* TabSheet4;

protected:
    void showEvent(QShowEvent* event) override;

private:
    void CreatePanels();
    void DrawPicturesOf(int page);

    std::array<QLineEdit*, kCellCount> fields_{};
    std::array<QLabel*, 10> pictures_{};
    bool placedBefore_ = false;
};

}  // namespace crossover::ui
