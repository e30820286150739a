#include "user_dialogs.h"

#include <QFileDialog>
#include <QInputDialog>
#include <QMessageBox>

namespace crossover::designer {

UserDialogs::Unsaved StandardDialogs::AskUnsaved(QWidget* parent, const QString& name)
{
    const auto answer = QMessageBox::question(
        parent, QStringLiteral("Návrh výhybky"),
        QStringLiteral("Návrh „%1“ má neuložené zmeny. Uložiť ich?").arg(name),
        QMessageBox::Save | QMessageBox::Discard | QMessageBox::Cancel, QMessageBox::Save);
    return answer == QMessageBox::Save      ? Unsaved::Save
           : answer == QMessageBox::Discard ? Unsaved::Discard
                                            : Unsaved::Cancel;
}

QString StandardDialogs::OpenPath(QWidget* parent, const QString& folder)
{
    return QFileDialog::getOpenFileName(parent, QStringLiteral("Otvoriť návrh"), folder,
                                        QString::fromUtf8(kDesignFilter));
}

QString StandardDialogs::SavePath(QWidget* parent, const QString& suggested, const QString& filter)
{
    return QFileDialog::getSaveFileName(parent, QStringLiteral("Uložiť"), suggested, filter);
}

void StandardDialogs::ShowError(QWidget* parent, const QString& text)
{
    QMessageBox::critical(parent, QStringLiteral("Návrh výhybky"), text);
}

QString StandardDialogs::MeasurementPath(QWidget* parent, const QString& folder, const QString& filter)
{
    return QFileDialog::getOpenFileName(parent, QStringLiteral("Meranie reproduktora"), folder, filter);
}

QString StandardDialogs::Choose(QWidget* parent, const QString& question, const QStringList& choices)
{
    bool chosen = false;
    const QString choice =
        QInputDialog::getItem(parent, QStringLiteral("Návrh výhybky"), question, choices, 0, false, &chosen);
    return chosen ? choice : QString();
}

}  // namespace crossover::designer
