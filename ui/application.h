#pragma once

#include <QApplication>

#include "Unit1.h"
#include "Unit2.h"
#include "Unit3.h"

namespace crossover::ui {

class MessageDisplay;

// The application object: substitute fonts, the style, the program icon, Qt's own
// texts in Slovak, and the decimal separator, read now and again whenever the system
// announces changed settings.
// The floating-point setting must be loaded before it is built.
class Application : public QApplication {
    Q_OBJECT

public:
    Application(int& argc, char** argv);

protected:
    bool event(QEvent* event) override;
};

// The three windows, created once each in this order and living until the end.
class Program {
public:
    explicit Program(MessageDisplay& display);

    // Shows the main window centred on the desktop; the other two stay hidden.
    void Start();

    TForm1 Form1;
    TForm2 Form2;
    TForm3 Form3;
};

}  // namespace crossover::ui
