#pragma once

#include <QString>
#include <QStringList>

class QWidget;

namespace crossover::designer {

// The questions a window asks the user, apart from the window so that tests answer them.
class UserDialogs {
public:
    enum class Unsaved { Save, Discard, Cancel };

    virtual ~UserDialogs() = default;
    virtual Unsaved AskUnsaved(QWidget* parent, const QString& name) = 0;
    // Empty when the user cancels.
    virtual QString OpenPath(QWidget* parent, const QString& folder) = 0;
    virtual QString SavePath(QWidget* parent, const QString& suggested, const QString& filter) = 0;
    virtual void ShowError(QWidget* parent, const QString& text) = 0;
    // A measurement file to read; empty when the user cancels.
    virtual QString MeasurementPath(QWidget* parent, const QString& folder, const QString& filter) = 0;
    // One of `choices`; empty when the user cancels.
    virtual QString Choose(QWidget* parent, const QString& question, const QStringList& choices) = 0;
};

// The toolkit's own dialogs, in Slovak where its translation is loaded.
class StandardDialogs final : public UserDialogs {
public:
    Unsaved AskUnsaved(QWidget* parent, const QString& name) override;
    QString OpenPath(QWidget* parent, const QString& folder) override;
    QString SavePath(QWidget* parent, const QString& suggested, const QString& filter) override;
    void ShowError(QWidget* parent, const QString& text) override;
    QString MeasurementPath(QWidget* parent, const QString& folder, const QString& filter) override;
    QString Choose(QWidget* parent, const QString& question, const QStringList& choices) override;
};

inline const char* const kDesignFilter = "Návrhy výhybiek (*.json);;Všetky súbory (*)";

}  // namespace crossover::designer
