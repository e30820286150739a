#include "keys.h"

#include <QKeyEvent>

namespace crossover::ui {

bool IsAltWithCharacter(const QKeyEvent& event)
{
    const Qt::KeyboardModifiers held = event.modifiers() & (Qt::AltModifier | Qt::ControlModifier);
    return held == Qt::AltModifier && !event.text().isEmpty() && event.text().front().isPrint();
}

}  // namespace crossover::ui
