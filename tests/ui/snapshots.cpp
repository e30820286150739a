// Grabs the windows, a notice and an error box into PNG files in the directory
// given on the command line, for looking at the layout and for docs/.
#include <QCheckBox>
#include <QDialog>
#include <QDir>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTest>

#include "fixture.h"

namespace {

void Save(QWidget& window, const QDir& directory, const QString& name)
{
    QTest::qWait(50);
    window.grab().save(directory.filePath(name + QStringLiteral(".png")));
}

void Type(QLineEdit* entry, const char* text)
{
    entry->clear();
    QTest::keyClicks(entry, QString::fromUtf8(text));
}

}  // namespace

int main(int argc, char** argv)
{
    crossover::ui::Application application(argc, argv);
    const QDir directory(argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral("."));
    const SeparatorScope point('.');

    StartedProgram started;
    crossover::ui::TForm1& form1 = started.program.Form1;
    crossover::ui::TForm2& form2 = started.program.Form2;
    Save(form1, directory, QStringLiteral("main-start"));

    QTest::mouseClick(form1.RadioButton3, Qt::LeftButton);
    Type(form1.Edit12, "8");
    Type(form1.Edit14, "6");
    Type(form1.Edit10, "3000");
    form1.CheckBox1->setChecked(true);
    Type(form1.Edit8, "6");
    Save(form1, directory, QStringLiteral("main-window"));
    form1.BitBtn2->click();
    for (int page = 0; page < 4; ++page) {
        form2.PageControl1->setCurrentIndex(page);
        Save(form2, directory, QStringLiteral("results-two-way-%1").arg(page + 1));
    }

    QTest::mouseClick(form1.RadioButton4, Qt::LeftButton);
    Type(form1.Edit9, "500");
    Type(form1.Edit11, "4000");
    Type(form1.Edit13, "8");
    Save(form1, directory, QStringLiteral("main-three-way"));
    form1.BitBtn2->click();
    for (int page = 0; page < 3; ++page) {
        form2.PageControl1->setCurrentIndex(page);
        Save(form2, directory, QStringLiteral("results-three-way-%1").arg(page + 1));
    }
    form2.PageControl1->setCurrentIndex(2);
    Save(form2, directory, QStringLiteral("results-window"));

    form1.Oprograme1->trigger();
    Save(started.program.Form3, directory, QStringLiteral("about-window"));

    const auto notice = crossover::ui::BuildNotice(
        QString::fromUtf8(crossover::notices::kBandChoice), &form1);
    notice->show();
    Save(*notice, directory, QStringLiteral("notice"));
    const auto longNotice = crossover::ui::BuildNotice(QString::fromUtf8(crossover::notices::kMidrange).repeated(8), &form1);
    longNotice->show();
    Save(*longNotice, directory, QStringLiteral("notice-long"));
    const auto errorBox = crossover::ui::BuildErrorBox(QStringLiteral("Floating point overflow."), &form1);
    errorBox->show();
    Save(*errorBox, directory, QStringLiteral("error-box"));
    const auto validationBox
        = crossover::ui::BuildErrorBox(QString::fromUtf8(crossover::validation::kWoofer), &form1);
    validationBox->show();
    Save(*validationBox, directory, QStringLiteral("error-box-validation"));

    form1.Sbor1->popup(form1.mapToGlobal(QPoint(0, form1.MainMenu1->height())));
    Save(*form1.Sbor1, directory, QStringLiteral("menu"));
    form1.Sbor1->close();
    return 0;
}
