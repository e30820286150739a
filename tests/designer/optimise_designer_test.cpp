// The designer's "Optimalizovať": in the background, one step of undo, stopped at will.
#include <QAction>
#include <QMenu>
#include <QMenuBar>
#include <QProgressBar>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTest>

#include "design_window.h"
#include "designer_application.h"
#include "two_way_settings.h"
#include "user_dialogs.h"

using crossover::designer::DesignWindow;
using crossover::designer::UserDialogs;

namespace {

class ChosenPage final : public UserDialogs {
public:
    Unsaved AskUnsaved(QWidget*, const QString&) override { return Unsaved::Discard; }
    QString OpenPath(QWidget*, const QString&) override { return {}; }
    QString SavePath(QWidget*, const QString&, const QString&) override { return {}; }
    void ShowError(QWidget*, const QString&) override {}
    QString MeasurementPath(QWidget*, const QString&, const QString&) override { return {}; }
    QString Choose(QWidget*, const QString& question, const QStringList& offered) override
    {
        asked = question;
        choices = offered;
        return choice;
    }

    QString choice;
    QString asked;
    QStringList choices;
};

QAction* OptimiseAction(DesignWindow& window)
{
    for (QAction* menu : window.menuBar()->actions())
        for (QAction* action : menu->menu()->actions())
            if (action->text() == QStringLiteral("&Optimalizovať…"))
                return action;
    return nullptr;
}

}  // namespace

class OptimiseDesignerTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void TheFitIsOneStepOfUndoAndTheStatusLineGivesTheDeviations()
    {
        ChosenPage dialogs;
        DesignWindow window(dialogs);
        // The page shown alone is the one fitted, without a question.
        crossover::design::DesignSettings design = UncompensatedTwoWay();
        design.plot.page = std::string("18dB");
        window.Apply(design);
        QSignalSpy ended(&window, &DesignWindow::OptimisationEnded);
        QAction* action = OptimiseAction(window);
        QVERIFY(action);
        action->trigger();
        QVERIFY(dialogs.choices.isEmpty());
        QVERIFY(window.OptimisationRunning());
        QVERIFY(!action->isEnabled());
        QVERIFY(window.findChild<QProgressBar*>()->isVisibleTo(&window));
        QVERIFY(ended.wait(30000));
        QVERIFY(action->isEnabled());
        QVERIFY(!window.findChild<QProgressBar*>()->isVisibleTo(&window));

        QCOMPARE(window.Settings().parts.size(), std::size_t(6));
        QCOMPARE(window.UndoStack().count(), 1);
        QCOMPARE(window.UndoStack().undoText(), QStringLiteral("optimalizácia"));
        QVERIFY2(window.StatusText().startsWith(QStringLiteral("Optimalizované 18dB na LR4 (E12): odchýlka súčtu RMS ")),
                 qPrintable(window.StatusText()));
        QVERIFY(window.StatusText().contains(QStringLiteral(" → ")));
        QVERIFY(window.Result().Analysed());
        QCOMPARE(window.Result().computed.size(), std::size_t(6));

        window.UndoStack().undo();
        QVERIFY(window.Settings().parts.empty());
        QVERIFY(!window.StatusText().startsWith(QStringLiteral("Optimalizované")));
        window.UndoStack().redo();
        QCOMPARE(window.Settings().parts.size(), std::size_t(6));
    }

    void WithEveryPageShownThePageIsAsked()
    {
        ChosenPage dialogs;
        DesignWindow window(dialogs);
        crossover::design::DesignSettings design = UncompensatedTwoWay();
        design.plot.page.reset();
        window.Apply(design);
        OptimiseAction(window)->trigger();
        QCOMPARE(dialogs.asked, QStringLiteral("Strana na optimalizáciu:"));
        QCOMPARE(dialogs.choices, (QStringList{QStringLiteral("6dB"), QStringLiteral("12dB"), QStringLiteral("18dB")}));
        // Declined: nothing runs.
        QVERIFY(!window.OptimisationRunning());
    }

    void AStoppedFitLeavesTheDesignAsItWas()
    {
        ChosenPage dialogs;
        DesignWindow window(dialogs);
        window.Apply(UncompensatedTwoWay());
        const crossover::design::DesignSettings before = window.Settings();
        QSignalSpy ended(&window, &DesignWindow::OptimisationEnded);
        QVERIFY(window.Optimise(QStringLiteral("18dB")));
        QVERIFY(!window.Optimise(QStringLiteral("18dB")));
        window.CancelOptimisation();
        QVERIFY(ended.wait(30000));
        QVERIFY(window.Settings() == before);
        QCOMPARE(window.UndoStack().count(), 0);
        QCOMPARE(window.StatusText(), QStringLiteral("Optimalizácia zrušená, návrh je bez zmeny."));
    }

    void AFitOfADesignChangedMeanwhileIsNotUsed()
    {
        ChosenPage dialogs;
        DesignWindow window(dialogs);
        window.Apply(UncompensatedTwoWay());
        QSignalSpy ended(&window, &DesignWindow::OptimisationEnded);
        QVERIFY(window.Optimise(QStringLiteral("18dB")));
        crossover::design::DesignSettings changed = UncompensatedTwoWay();
        changed.base = "2500";
        window.Apply(changed);
        QVERIFY(ended.wait(30000));
        QVERIFY(window.Settings() == changed);
        QCOMPARE(window.StatusText(), QStringLiteral("Optimalizácia sa nepoužila: návrh sa medzitým zmenil."));
    }

    void WhatCannotBeFittedIsSaid()
    {
        ChosenPage dialogs;
        DesignWindow window(dialogs);
        crossover::design::DesignSettings chosen = UncompensatedTwoWay();
        chosen.parts = {{"6dB-LP-L1", "1"}, {"6dB-HP-C2", "10"}};
        window.Apply(chosen);
        QSignalSpy ended(&window, &DesignWindow::OptimisationEnded);
        QVERIFY(window.Optimise(QStringLiteral("6dB")));
        QVERIFY(ended.wait(30000));
        QCOMPARE(window.StatusText(),
                 QStringLiteral("Optimalizácia nie je možná: všetky súčiastky strany 6dB sú zadané"));
        QCOMPARE(window.UndoStack().count(), 0);

        crossover::design::DesignSettings wrong = UncompensatedTwoWay();
        wrong.base = "abc";
        window.Apply(wrong);
        QVERIFY(!window.Optimise(QStringLiteral("18dB")));
        QVERIFY(window.StatusText().startsWith(QStringLiteral("Optimalizácia nie je možná: ")));
    }
};

int main(int argc, char** argv)
{
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QStandardPaths::setTestModeEnabled(true);
    crossover::designer::DesignerApplication application(argc, argv);
    OptimiseDesignerTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "optimise_designer_test.moc"
