#pragma once

#include <QApplication>
#include <QTranslator>

namespace crossover::designer {

// The application object: its name for the settings, the toolkit's Slovak
// texts for its standard dialogs, the icon and the locale's decimal separator.
class DesignerApplication : public QApplication {
    Q_OBJECT

public:
    DesignerApplication(int& argc, char** argv);

    // Apart, so that a starting program can leave it until its window is shown.
    void SetProgramIcon();

private:
    QTranslator translator_;
};

}  // namespace crossover::designer
