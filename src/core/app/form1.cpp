#include "app/actions.h"
#include "app/form1.h"

#include "app/numbers.h"
#include "status/connectionprobe.h"
#include "windows/gradient.h"

#include <QSysInfo>

namespace zelvo {

namespace {
const QString exitPrompt = QStringLiteral("Si desidera uscire ? ");
const QString exitTitle = QStringLiteral("Informazioni");
} // namespace

Environment Environment::system()
{
    Environment e;
    e.now = [] { return QDateTime::currentDateTime(); };
    // Each environment has a probe of its own, with its own last reading.
    e.connectionProbe = [probe = ConnectionProbe()]() mutable { return probe(); };
    e.computerName = [] { return QSysInfo::machineHostName(); };
    e.fileSystem = FileSystem::system();
    return e;
}

Form1::Form1(Ui &ui, Environment environment) : ui_(ui), environment_(std::move(environment))
{
    Form3.visible = false;
}

void Form1::Form_Load()
{
    Form3.visible = true;
    ++Form3.showCount;
    GradientFill(Form3, Colour{0, 0, 255}.value(), 255, 255);

    Left = screenWidth / 2 - Width / 2;
    Top = screenHeight / 2 - Height / 2;

    startMoment = environment_.now();

    GradientFill(Autore, Colour{255, 0, 0}.value(), 255, 255);
    GradientFill(form2, Colour{255, 0, 0}.value(), 255, 255);

    tape.fill(QStringLiteral("0"));
    Text1.fill(QStringLiteral("0"));

    Command1 = QStringLiteral("RUN ") + signedNumber(HScroll2);
    stepsPerRun = qint16(HScroll2);

    lenPhase = 1;
    chaserIndex = 1;
    checkMode = 1;
    cancellaVisible = false;

    Text9 = environment_.computerName();
    Picture1.picture = PictureBox::Picture::StartUp;
}

void Form1::HScroll2_Change(int value)
{
    if (!allowed(*this, Action::StepsPerPress))
        return;
    HScroll2 = value;
    Command1 = QStringLiteral("RUN ") + signedNumber(HScroll2);
    stepsPerRun = qint16(HScroll2);
}

void Form1::Command2_Click()
{
    if (ui_.messageBox(exitPrompt, exitTitle, Ui::Buttons::OkCancel) == Ui::Reply::Ok)
        ui_.quit();
}

void Form1::final_Click()
{
    Command2_Click();
}

} // namespace zelvo
