#pragma once

#include <QGroupBox>

namespace crossover::ui {

// A group box drawn the classic way, with its caption set into the top edge of an
// etched frame, so that controls placed near the top (the radio buttons at y = 16)
// clear the frame. Qt's styles put the caption above the frame.
class GroupFrame final : public QGroupBox {
public:
    using QGroupBox::QGroupBox;

protected:
    void paintEvent(QPaintEvent* event) override;
};

}  // namespace crossover::ui
