#pragma once

#include <QCoreApplication>
#include <QDialog>
#include <QUrl>

#include <functional>

class QLabel;

// QSettings key (organisation and application "QZ_Brisa") of the maker's web address.
inline constexpr const char* kMakerUrlKey = "about/url";

// The about box: the splash picture with the version and build date at the top right, an
// OK button, and the maker's name at the lower left as a link to the maker's web site.
class AboutDialog : public QDialog
{
    Q_OBJECT

public:
    using UrlOpener = std::function<void(const QUrl&)>;

    // exePath decides whether the version and build date are shown (see ownsVersion).
    explicit AboutDialog(QWidget* parent = nullptr,
                         const QString& exePath = QCoreApplication::applicationFilePath());

    // Creates the box over the parent, shows it modally and destroys it.
    static void execute(QWidget* parent);

    // Replaces the system's browser call (tests record the address instead).
    void setUrlOpener(UrlOpener opener) { m_openUrl = std::move(opener); }

    // The maker's web address: the setting, or kMakerUrl when it is not set.
    static QString makerUrl();

    // Only a program file under its own name shows its version; a copy renamed to
    // something else shows the design captions "Versão 0.0.0.0" and "Build: 30 Mar 1983".
    static bool ownsVersion(const QString& exePath);
    // "x.y.z.w", this build's version.
    static QString versionNumber();
    static QString versionCaption();
    // "Build: Dec 6 2026" from a compiler date such as "Dec  6 2026".
    static QString buildCaption(const char* compilerDate);

protected:
    void paintEvent(QPaintEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QLabel* labVer = nullptr;
    QLabel* labBuild = nullptr;
    QWidget* Shape1 = nullptr;
    UrlOpener m_openUrl;
};
