#pragma once

#include <QMainWindow>

class QAction;
class QCheckBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QMenu;
class QMenuBar;
class QPushButton;
class QRadioButton;

namespace crossover::ui {

class MessageDisplay;
class TForm2;
class TForm3;

// The main window: the inputs of a calculation, the calculate button and the menu.
class TForm1 : public QMainWindow {
    Q_OBJECT

public:
    // The results and about windows are only bound here; they may be built after this one.
    TForm1(MessageDisplay& display, TForm2& results, TForm3& about);

    QGroupBox* GroupBox6;
    QRadioButton* RadioButton3;
    QRadioButton* RadioButton4;
    QGroupBox* GroupBox7;
    QLabel* Label15;
    QLabel* Label16;
    QLineEdit* Edit8;
    QGroupBox* GroupBox8;
    QLabel* Label17;
    QLabel* Label18;
    QLabel* Label19;
    QLabel* Label20;
    QLabel* Label21;
    QLabel* Label22;
    QLineEdit* Edit9;
    QLineEdit* Edit10;
    QLineEdit* Edit11;
    QGroupBox* GroupBox9;
    QLabel* Label23;
    QLabel* Label24;
    QLabel* Label25;
    QLabel* Label26;
    QLabel* Label27;
    QLabel* Label28;
    QLineEdit* Edit12;
    QLineEdit* Edit13;
    QLineEdit* Edit14;
    QPushButton* BitBtn2;
    QCheckBox* CheckBox1;
    QMenuBar* MainMenu1;
    QMenu* Sbor1;
    QAction* Oprograme1;
    QAction* Koniec1;
    QLabel* Label1;
    QGroupBox* GroupBox1;

protected:
    // Enter presses BitBtn2 wherever the focus is, as for a default button.
    void keyPressEvent(QKeyEvent* event) override;
    // Closing the main window ends the program, whatever else is open.
    void closeEvent(QCloseEvent* event) override;

private:
    void BitBtn2Click();
    void Oprograme1Click();
    void RadioButton3Click();
    void RadioButton4Click();
    void Koniec1Click();

    void CreateControls();
    void CreateMenu();
    void ConnectHandlers();
    void Run(void (TForm1::*handler)());

    MessageDisplay& display_;
    TForm2& results_;
    TForm3& about_;
};

}  // namespace crossover::ui
