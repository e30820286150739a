#pragma once

#include <QLineEdit>
#include <QStringList>

#include "Unit2.h"
#include "procedure.h"
#include "application.h"
#include "messages.h"
#include "number_text.h"

// Records the notices and error boxes instead of blocking on them.
class RecordingDisplay final : public crossover::ui::MessageDisplay {
public:
    void ShowNotice(const QString& text) override { shown.append(QStringLiteral("notice: ") + text); }
    void ShowErrorBox(const QString& text) override { shown.append(QStringLiteral("error: ") + text); }

    QStringList shown;
};

// The program as start-up leaves it: three windows, the main one shown.
struct StartedProgram {
    StartedProgram() { program.Start(); }

    RecordingDisplay display;
    crossover::ui::Program program{display};
};

// The decimal separator is process-wide; every test that depends on it sets it.
class SeparatorScope {
public:
    explicit SeparatorScope(char separator) : saved_(crossover::DecimalSeparator())
    {
        crossover::SetDecimalSeparator(separator);
    }
    ~SeparatorScope() { crossover::SetDecimalSeparator(saved_); }
    SeparatorScope(const SeparatorScope&) = delete;
    SeparatorScope& operator=(const SeparatorScope&) = delete;

private:
    char saved_;
};

// The cell's field, found by its name so that the names stay pinned; asking the
// window first builds its controls, as a calculation would.
inline QLineEdit* Field(crossover::ui::TForm2& results, crossover::ResultCell cell)
{
    QLineEdit* const built = results.Field(cell);
    const std::string_view name = crossover::Info(cell).field;
    QLineEdit* const named = results.findChild<QLineEdit*>(QString::fromUtf8(name.data(), qsizetype(name.size())));
    return named == built ? named : nullptr;
}
