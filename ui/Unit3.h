#pragma once

#include <QWidget>

class QLabel;
class QPushButton;
class QTextEdit;

namespace crossover::ui {

// The about window: the program icon, the title in two lines and a text box that
// the main window's " O programe " command fills. Its controls are built when it is
// first shown, not at start-up; until then the control pointers are null.
class TForm3 : public QWidget {
    Q_OBJECT

public:
    TForm3();

    // Replaces the text box's whole text, then shows the window visible, in front and
    // active; centred on the desktop the first time only.
    void ShowInFront(const QString& text);

    void setVisible(bool visible) override;

    QLabel* Image1 = nullptr;
    QLabel* Label1 = nullptr;
    QTextEdit* Memo1 = nullptr;
    QPushButton* BitBtn1 = nullptr;
    QLabel* Label2 = nullptr;

private:
    void BuildControls();

    bool placedBefore_ = false;
};

}  // namespace crossover::ui
