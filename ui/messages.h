#pragma once

#include <functional>
#include <memory>

#include <QString>

class QDialog;
class QWidget;

namespace crossover::ui {

QString ApplicationTitle();

// The two ways the program speaks to the user outside its windows. The program
// shows real dialogs; tests put a recorder in their place.
class MessageDisplay {
public:
    virtual ~MessageDisplay() = default;
    // Modal; returns once the user has closed it.
    virtual void ShowNotice(const QString& text) = 0;
    // Modal; the text already carries its full stop.
    virtual void ShowErrorBox(const QString& text) = 0;
};

class DialogMessageDisplay final : public MessageDisplay {
public:
    void ShowNotice(const QString& text) override;
    void ShowErrorBox(const QString& text) override;
};

// The dialogs themselves, built but not yet shown.
std::unique_ptr<QDialog> BuildNotice(const QString& text, QWidget* parent);
std::unique_ptr<QDialog> BuildErrorBox(const QString& text, QWidget* parent);

// Runs an event handler: an error that escapes it goes to the error box, and the
// event counts as handled.
// The exception is stopped here because Qt's widget libraries are built without
// exception support and may not be unwound through.
void RunHandler(MessageDisplay& display, const std::function<void()>& handler);

}  // namespace crossover::ui
