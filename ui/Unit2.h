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
// Its controls are built when a cell is first written or the window first shown,
// not at start-up; until then the control pointers are null.
class TForm2 : public QWidget, public ResultSheet {
    Q_OBJECT

public:
    TForm2();

    // Replaces the field's text and shows its beginning; changes nothing else.
    void SetCell(ResultCell cell, const std::string& text) override;
    // Visible, in front and active; centred on the desktop the first time only.
    void ShowResults();
    // The cell's field, the controls built first if need be.
    QLineEdit* Field(ResultCell cell);

    void setVisible(bool visible) override;

    QTabWidget* PageControl1 = nullptr;
    QWidget* TabSheet1 = nullptr;
    QWidget* TabSheet2 = nullptr;
    QWidget* TabSheet3 = nullptr;
    QWidget* TabSheet4 = nullptr;

protected:
    void showEvent(QShowEvent* event) override;

private:
    void BuildControls();
    void CreatePanels();
    void DrawPicturesOf(int page);

    std::array<QLineEdit*, kCellCount> fields_{};
    std::array<QLabel*, 10> pictures_{};
    bool placedBefore_ = false;
};

}  // namespace crossover::ui
