/*
 * Shows a frameless dialog painted with the splash picture, with labels, a button and an invisible
 * click area laid over it. The constructor puts placeholder captions in the labels and replaces
 * them when the program's path passes ownsVersion. A mouse release on the click area arrives in
 * eventFilter, which hands the maker's address to m_openUrl, by default the system's browser call.
 */
#include "shell/AboutDialog.h"

#include "project/AppInfo.h"
#include "project/AppVersion.h"
#include "shell/SplashScreen.h"

#include <QDesktopServices>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QSettings>

AboutDialog::AboutDialog(QWidget* parent, const QString& exePath)
    : QDialog(parent, Qt::Dialog | Qt::FramelessWindowHint)
{
    setObjectName(QStringLiteral("dlgAbout"));
    setWindowTitle(QStringLiteral("Sobre o QZ_Brisa"));
    setFixedSize(SplashScreen::kWidth, SplashScreen::kHeight);

    const int labelWidth = 220;
    const int right = SplashScreen::kWidth - 10;
    labBuild = new QLabel(QStringLiteral("Build: 30 Mar 1983"), this);
    labBuild->setObjectName(QStringLiteral("labBuild"));
    labBuild->setGeometry(right - labelWidth, 8, labelWidth, 16);
    labVer = new QLabel(QStringLiteral("Versão 0.0.0.0"), this);
    labVer->setObjectName(QStringLiteral("labVer"));
    labVer->setGeometry(right - labelWidth, 24, labelWidth, 16);
    // A label is transparent by default; the filled white background keeps the black text readable
    // over the picture.
    for (QLabel* label : {labBuild, labVer}) {
        label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        label->setAutoFillBackground(true);
        QPalette pal = label->palette();
        pal.setColor(QPalette::Window, Qt::white);
        pal.setColor(QPalette::WindowText, Qt::black);
        label->setPalette(pal);
    }
    if (ownsVersion(exePath)) {
        labVer->setText(versionCaption());
        labBuild->setText(buildCaption(__DATE__));
    }

    auto* ok = new QPushButton(QStringLiteral("&OK"), this);
    ok->setObjectName(QStringLiteral("OK"));
    ok->setDefault(true);
    ok->setGeometry(SplashScreen::kWidth - 90, SplashScreen::kHeight - 34, 78, 26);
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);

    // Invisible: the picture already shows the maker's name there.
    Shape1 = new QWidget(this);
    Shape1->setObjectName(QStringLiteral("Shape1"));
    Shape1->setGeometry(SplashScreen::makerRect());
    Shape1->setCursor(Qt::PointingHandCursor);
    Shape1->setToolTip(QStringLiteral("Visite a página da QZ Engenharia na internet"));
    // A plain QWidget has no clicked signal, so its mouse events are watched from the dialog.
    Shape1->installEventFilter(this);

    m_openUrl = [](const QUrl& url) {
        // A browser that fails to start is not the about box's business to report.
        QDesktopServices::openUrl(url);
    };
    SplashScreen::centreOnScreen(*this);
}

void AboutDialog::execute(QWidget* parent)
{
    // The box lives on the stack: exec blocks until it is closed, then it is destroyed with its
    // children.
    AboutDialog box(parent);
    box.exec();
}

// Read anew at each click, so a changed setting takes effect without reopening the box.
QString AboutDialog::makerUrl()
{
    QSettings settings(QStringLiteral("QZ_Brisa"), QStringLiteral("QZ_Brisa"));
    return settings.value(QLatin1String(kMakerUrlKey), QString::fromLatin1(kMakerUrl)).toString();
}

// Upper-casing makes the test ignore case: "qzbrisa.exe" and "QZ_Brisa.exe" both match.
bool AboutDialog::ownsVersion(const QString& exePath)
{
    const QString upper = exePath.toUpper();
    return upper.contains(QLatin1String("QZ_BRISA")) || upper.contains(QLatin1String("QZBRISA"));
}

QString AboutDialog::versionNumber()
{
    return QString::fromLatin1(kAppVersion);
}

QString AboutDialog::versionCaption()
{
    return QStringLiteral("Versão ") + versionNumber();
}

QString AboutDialog::buildCaption(const char* compilerDate)
{
    // The compiler pads one-digit days with a space ("Mar  4 2014").
    return QStringLiteral("Build: ") + QString::fromLatin1(compilerDate).simplified();
}

// The picture is drawn unscaled from the corner, which is why the dialog's size is fixed to the
// splash constants.
void AboutDialog::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.drawImage(0, 0, SplashScreen::picture());
}

bool AboutDialog::eventFilter(QObject* watched, QEvent* event)
{
    // The widget that took the press also gets the release, even with the pointer dragged outside
    // it. The position test therefore lets the user back out by moving away before letting go. The
    // release is consumed either way; other events go on to QDialog.
    if (watched == Shape1 && event->type() == QEvent::MouseButtonRelease) {
        const auto* mouse = static_cast<QMouseEvent*>(event);
        if (Shape1->rect().contains(mouse->position().toPoint()) && m_openUrl)
            m_openUrl(QUrl(makerUrl()));
        return true;
    }
    return QDialog::eventFilter(watched, event);
}
