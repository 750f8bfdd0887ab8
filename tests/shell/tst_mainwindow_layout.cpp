// Every page of the main window at its default size, filled with a typical shed: nothing
// may be cut off or drawn over something else with this platform's fonts.
//
// With QZB_SCREENSHOTS set to a folder, each page is also saved there as <page>.png
// (the pictures in docs/screenshots come from this).

#include "tst_mainwindow_support.h"

#include "core/WizardFlow.h"
#include "shell/pages/WrappedLabel.h"

#include <QAbstractScrollArea>
#include <QDir>
#include <QGroupBox>
#include <QHash>
#include <QLabel>
#include <QLocale>
#include <QMenuBar>
#include <QRadioButton>
#include <QRegularExpression>
#include <QStackedWidget>
#include <QStandardPaths>
#include <QTabWidget>
#include <QtTest>

#include <functional>

Q_DECLARE_METATYPE(Page)

namespace {
// Counts the paints each widget under a root receives.
class PaintCounter : public QObject
{
public:
    explicit PaintCounter(QWidget* root) : m_root(root) { qApp->installEventFilter(this); }
    ~PaintCounter() override { qApp->removeEventFilter(this); }

    // The widgets of the page painted more than once, but for the one with the caret,
    // whose blinking repaints it.
    QStringList paintedTwice(const QWidget* page) const
    {
        QStringList twice;
        for (auto it = m_paints.begin(); it != m_paints.end(); ++it) {
            const QWidget* w = it.key();
            if (it.value() > 1 && (w == page || page->isAncestorOf(w)) && !w->hasFocus())
                twice << QStringLiteral("%1 \"%2\" (%3 paints)")
                             .arg(QString::fromLatin1(w->metaObject()->className()),
                                  w->objectName())
                             .arg(it.value());
        }
        return twice;
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Paint && watched->isWidgetType()) {
            auto* w = static_cast<QWidget*>(watched);
            if (m_root->isAncestorOf(w))
                ++m_paints[w];
        }
        return false;
    }

private:
    QWidget* m_root;
    QHash<const QWidget*, int> m_paints;
};

// Headers, viewports and scroll bars are sized by their view, not by a layout.
bool insideScrollArea(const QWidget* w)
{
    for (const QWidget* p = w->parentWidget(); p; p = p->parentWidget()) {
        if (qobject_cast<const QAbstractScrollArea*>(p))
            return true;
    }
    return false;
}

// Problems of one widget: smaller than it needs, or lying over a sibling.
QStringList layoutProblems(QWidget* root)
{
    QStringList problems;
    const QList<QWidget*> widgets = root->findChildren<QWidget*>();
    for (QWidget* w : widgets) {
        if (!w->isVisible() || w->isWindow() || insideScrollArea(w))
            continue;
        const QString name =
            QStringLiteral("%1 \"%2\"")
                .arg(QString::fromLatin1(w->metaObject()->className()), w->objectName());
        if (auto* label = qobject_cast<QLabel*>(w); label && label->wordWrap()) {
            const int needed = label->heightForWidth(label->width());
            if (label->height() < needed)
                problems << QStringLiteral("%1 \"%2\" cut: %3 < %4 px high")
                                .arg(name, label->text().left(30))
                                .arg(label->height())
                                .arg(needed);
            continue;
        }
        const QSize min = w->minimumSizeHint();
        const QSizePolicy policy = w->sizePolicy();
        if (!min.isValid() || policy.horizontalPolicy() == QSizePolicy::Ignored)
            continue;
        if (w->width() < min.width() || w->height() < min.height())
            problems << QStringLiteral("%1 squeezed: %2x%3 < %4x%5")
                            .arg(name)
                            .arg(w->width())
                            .arg(w->height())
                            .arg(min.width())
                            .arg(min.height());
    }

    // Siblings laid out side by side must not overlap (the containers that stack or
    // scroll their children on purpose are left out).
    for (QWidget* parent : widgets) {
        if (!parent->isVisible() || qobject_cast<QStackedWidget*>(parent) ||
            qobject_cast<QTabWidget*>(parent) || qobject_cast<QAbstractScrollArea*>(parent) ||
            qobject_cast<QAbstractScrollArea*>(parent->parentWidget()) ||
            qobject_cast<QTabBar*>(parent))
            continue;
        QList<QWidget*> children;
        for (QObject* o : parent->children()) {
            auto* c = qobject_cast<QWidget*>(o);
            if (c && c->isVisible() && !c->isWindow())
                children << c;
        }
        for (int i = 0; i < children.size(); ++i) {
            for (int j = i + 1; j < children.size(); ++j) {
                if (children[i]->geometry().intersects(children[j]->geometry()))
                    problems << QStringLiteral("%1 \"%2\" overlaps %3 \"%4\" in %5")
                                    .arg(
                                        QString::fromLatin1(children[i]->metaObject()->className()),
                                        children[i]->objectName(),
                                        QString::fromLatin1(children[j]->metaObject()->className()),
                                        children[j]->objectName(), parent->objectName());
            }
        }
    }
    return problems;
}
} // namespace

class TestMainWindowLayout : public QObject
{
    Q_OBJECT

private:
    WindowHarness h;

    void checkAndShoot(const QString& shotName)
    {
        QCoreApplication::processEvents();
        const QStringList problems = layoutProblems(h.window.get());
        QVERIFY2(problems.isEmpty(), qPrintable(problems.join(QLatin1Char('\n'))));
        const QString dir = qEnvironmentVariable("QZB_SCREENSHOTS");
        if (!dir.isEmpty()) {
            QDir().mkpath(dir);
            QVERIFY(h.window->grab().save(QDir(dir).filePath(shotName + QStringLiteral(".png"))));
        }
    }

private slots:
    void initTestCase()
    {
        QStandardPaths::setTestModeEnabled(true);
        QLocale::setDefault(QLocale(QLocale::Portuguese, QLocale::Brazil));
        QVERIFY(h.open());
        QVERIFY(h.window->width() >= h.window->minimumSizeHint().width());
        QVERIFY(h.window->height() >= h.window->minimumSizeHint().height());
        h.type("txtDimA", QStringLiteral("40"));
        h.type("txtDimB", QStringLiteral("20"));
        h.type("txtDimH", QStringLiteral("6"));
        h.type("txtDimTeta", QStringLiteral("10"));
        h.type("txtDimP", QStringLiteral("5"));
        h.edit("txtDimA")->setFocus();
    }

    void cleanupTestCase() { h.window->analysis().Modified = false; }

    void shedPages_data()
    {
        QTest::addColumn<Page>("page");
        QTest::addColumn<QString>("shot");
        // V0 is shot with its own page's tests.
        QTest::newRow("Dimensões") << Page::Dimensoes << "dimensoes";
        QTest::newRow("V0") << Page::V0 << "";
        QTest::newRow("S1") << Page::S1 << "s1";
        QTest::newRow("S2") << Page::S2 << "s2";
        QTest::newRow("S3") << Page::S3 << "s3";
        QTest::newRow("pdin") << Page::PDin << "pdin";
        QTest::newRow("Ce Paredes") << Page::CpeParedes << "ce_paredes";
        QTest::newRow("Ce Telhado") << Page::CpeTelhado << "ce_telhado";
        QTest::newRow("Cpi") << Page::Cpi << "cpi";
        QTest::newRow("Cargas") << Page::Cargas << "cargas";
        QTest::newRow("Resultados") << Page::Resultados << "resultados";
    }

    // Each row goes one page further with Próximo, as a user would.
    void shedPages()
    {
        QFETCH(Page, page);
        QFETCH(QString, shot);
        auto* pages = h.find<QTabWidget>("PageControl1");
        if (page != Page::Dimensoes) {
            // A page entered for the first time is painted once, complete: not once as
            // shown and again when its layout, its texts or its scroll bars settle.
            PaintCounter counter(pages);
            h.next();
            QTest::qWait(250);
            const QStringList twice = counter.paintedTwice(pages->currentWidget());
            QVERIFY2(twice.isEmpty(), qPrintable(twice.join(QStringLiteral(", "))));
        }
        QCOMPARE(h.page(), page);
        QVERIFY(h.notifier.messages.empty());
        if (shot.isEmpty())
            QVERIFY(layoutProblems(h.window.get()).isEmpty());
        else
            checkAndShoot(shot);
    }

    void slopesAndHills()
    {
        h.window->flow().showPage(Page::S1);
        h.click("RadioButton2");
        h.type("txtS1Z", QStringLiteral("10"));
        h.type("txtS1D", QStringLiteral("20"));
        h.type("txtS1Theta", QStringLiteral("10"));
        QVERIFY(h.find<QGroupBox>("GBx_Taludes")->isVisible());
        checkAndShoot(QStringLiteral("s1_taludes"));
    }

    void multiStorey()
    {
        h.window->flow().showPage(Page::Dimensoes);
        QTabBar* kinds = h.find<QTabBar>("tabTipoEdificacao");
        QTest::mouseClick(kinds, Qt::LeftButton, {}, kinds->tabRect(3).center());
        checkAndShoot(QStringLiteral("dimensoes_predio"));
        // Entered, so the chart and its markers are drawn.
        h.window->flow().showPage(Page::CoefArrasto);
        h.window->flow().enterPage();
        QVERIFY(h.notifier.messages.empty());
        checkAndShoot(QStringLiteral("ca"));
    }

    void wrappedLabelFollowsItsText_data()
    {
        QTest::addColumn<std::function<void(QLabel&)>>("change");
        const QString longer = QStringLiteral(
            "Toda edificação ou parte de edificação para a qual a maior dimensão horizontal ou "
            "vertical da superfície frontal exceda 50 m, e mais um tanto de texto.");
        QTest::newRow("text") << std::function<void(QLabel&)>(
            [longer](QLabel& l) { l.setText(longer + longer); });
        QTest::newRow("font") << std::function<void(QLabel&)>([](QLabel& l) {
            QFont f = l.font();
            f.setPointSizeF(f.pointSizeF() * 2);
            l.setFont(f);
        });
        QTest::newRow("margin")
            << std::function<void(QLabel&)>([](QLabel& l) { l.setMargin(30); });
        QTest::newRow("indent")
            << std::function<void(QLabel&)>([](QLabel& l) { l.setIndent(80); });
        QTest::newRow("contents margins") << std::function<void(QLabel&)>(
            [](QLabel& l) { l.setContentsMargins(0, 40, 0, 40); });
        QTest::newRow("no wrapping")
            << std::function<void(QLabel&)>([](QLabel& l) { l.setWordWrap(false); });
        QTest::newRow("rich text") << std::function<void(QLabel&)>([](QLabel& l) {
            l.setTextFormat(Qt::RichText);
            l.setText(QStringLiteral("<h1>") + l.text() + QStringLiteral("</h1>"));
        });
    }

    // A wrapped label remembers its height for a width; after any change to what the height
    // depends on, it answers as a label that never remembered anything.
    void wrappedLabelFollowsItsText()
    {
        QFETCH(std::function<void(QLabel&)>, change);
        const QString text = QStringLiteral(
            "Terrenos cobertos por obstáculos numerosos, grandes, altos e pouco espaçados. A "
            "cota média do topo dos obstáculos é considerada igual ou superior a 25 m.");
        WrappedLabel remembering(text);
        QLabel plain(text);
        for (QLabel* label : {static_cast<QLabel*>(&remembering), &plain})
            label->setWordWrap(true);
        for (int width : {120, 300, 120})
            QCOMPARE(remembering.heightForWidth(width), plain.heightForWidth(width));
        change(remembering);
        change(plain);
        for (int width : {120, 300})
            QCOMPARE(remembering.heightForWidth(width), plain.heightForWidth(width));
    }

    // The S2 options in the standard's words: whole sentences, each mark followed by a
    // space (no "m.Todas", no ",seus"), no blank just inside brackets.
    void s2TextsAreWhole()
    {
        const QRegularExpression glued(QStringLiteral("[.;,:](?=[^\\s\\d/])|\\( | \\)"));
        for (const char* name : {"Label11", "Label13", "Label15", "Label17", "Label19", "Label26",
                                 "Label27", "Label28"}) {
            auto* label = h.find<QLabel>(name);
            QVERIFY2(label, name);
            const QString text = label->text();
            QVERIFY2(text.endsWith(QLatin1Char('.')), qPrintable(text));
            const QRegularExpressionMatch m = glued.match(text);
            QVERIFY2(!m.hasMatch(), qPrintable(text.mid(m.capturedStart() - 10, 25)));
        }
    }
};

QTEST_MAIN(TestMainWindowLayout)
#include "tst_mainwindow_layout.moc"
