#pragma once

#include <QWidget>

class QLabel;
class QPushButton;
class QTextEdit;

namespace crossover::ui {

// The about window: the program icon, the title in two lines and a text box that
// the main window's " O programe " command fills.
class TForm3 : public QWidget {
    Q_OBJECT

public:
    TForm3();

    // Visible, in front and active; centred on the desktop the first time only.
    void ShowInFront();

    QLabel* Image1;
    QLabel* Label1;
    QTextEdit* Memo1;
    QPushButton* BitBtn1;
    QLabel* Label2;

private:
    bool placedBefore_ = false;
};

}  // namespace crossover::ui
