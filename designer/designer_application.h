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

Q_SIGNALS:
    // The user's locale now has another decimal separator: every number is read anew with it.
    void DecimalSeparatorChanged();

protected:
    bool event(QEvent* event) override;

private:
    // The toolkit's texts that its Slovak catalogue lacks: the standard buttons and the file dialogs' words.
    class MissingTexts final : public QTranslator {
    public:
        QString translate(const char* context, const char* sourceText, const char* disambiguation = nullptr,
                          int n = -1) const override;
        bool isEmpty() const override { return false; }
    };

    QTranslator translator_;
    MissingTexts missing_;
};

}  // namespace crossover::designer
