#include "shell/PrintPreview.h"

#include "shell/EditorDialogs.h"
#include "shell/ReportPrinter.h"

#include <QComboBox>
#include <QEvent>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPrintPreviewWidget>
#include <QPushButton>
#include <QVBoxLayout>

#include <cmath>

namespace {

const QString kPageWidth = QStringLiteral("Largura da página");
const QString kFullPage = QStringLiteral("Página inteira");

} // namespace

PrintPreview::PrintPreview(const ReportPrinter& print, QPrinter& printer, IEditorDialogs& dialogs,
                           QWidget* parent)
    : QDialog(parent), m_dialogs(dialogs)
{
    setObjectName(QStringLiteral("frmPreview"));
    setWindowTitle(QStringLiteral("Visualizar impressão"));

    Panel1 = new QWidget(this);
    Panel1->setObjectName(QStringLiteral("Panel1"));
    Panel1->setFixedHeight(38);
    auto* top = new QHBoxLayout(Panel1);
    top->setContentsMargins(6, 4, 6, 4);

    cmb = new QComboBox(Panel1);
    cmb->setObjectName(QStringLiteral("cmb"));
    cmb->setEditable(true);
    cmb->setInsertPolicy(QComboBox::NoInsert);
    cmb->setMaxVisibleItems(20);
    cmb->addItems({QStringLiteral("200%"), QStringLiteral("150%"), QStringLiteral("100%"),
                   QStringLiteral("75%"), QStringLiteral("50%"), QStringLiteral("25%"),
                   QStringLiteral("10%"), kPageWidth, kFullPage});
    cmb->setMinimumContentsLength(14);
    // What is typed is read as typed: completed to an item, "10" would become "100%".
    cmb->setCompleter(nullptr);
    // The keys typed into the box and its loss of focus reach the box itself, which hands
    // them on to its line edit directly, past any filter there.
    cmb->installEventFilter(this);
    auto* zoomLabel = new QLabel(QStringLiteral("&Escala:"), Panel1);
    zoomLabel->setBuddy(cmb);
    top->addWidget(zoomLabel);
    top->addWidget(cmb);

    auto button = [&](QPushButton*& b, const char* name, const QString& text) {
        b = new QPushButton(text, Panel1);
        b->setObjectName(QString::fromLatin1(name));
        b->setAutoDefault(false);
        top->addWidget(b);
    };
    button(Button1, "Button1", QStringLiteral("&Primeira"));
    button(Button2, "Button2", QStringLiteral("&Anterior"));
    button(Button3, "Button3", QStringLiteral("Pró&xima"));
    button(Button4, "Button4", QStringLiteral("Ú&ltima"));
    Label1 = new QLabel(QStringLiteral("Label1"), Panel1);
    Label1->setObjectName(QStringLiteral("Label1"));
    top->addWidget(Label1);
    top->addStretch(1);
    button(btnImprimir, "btnImprimir", QStringLiteral("&Imprimir..."));

    rvpp = new QPrintPreviewWidget(&printer, this);
    rvpp->setObjectName(QStringLiteral("rvpp"));
    rvpp->setZoomMode(QPrintPreviewWidget::FitInView);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(Panel1);
    layout->addWidget(rvpp, 1);

    connect(rvpp, &QPrintPreviewWidget::paintRequested, this,
            [&print](QPrinter* p) { print.paint(*p); });
    connect(rvpp, &QPrintPreviewWidget::previewChanged, this, &PrintPreview::zoomChanged);
    connect(cmb, &QComboBox::activated, this, &PrintPreview::readZoomBox);
    connect(Button1, &QPushButton::clicked, this, &PrintPreview::firstPage);
    connect(Button2, &QPushButton::clicked, this, &PrintPreview::previousPage);
    connect(Button3, &QPushButton::clicked, this, &PrintPreview::nextPage);
    connect(Button4, &QPushButton::clicked, this, &PrintPreview::lastPage);
    connect(btnImprimir, &QPushButton::clicked, this, [this] {
        m_printChosen = true;
        accept();
    });
    // As wide as the buttons need in today's fonts.
    resize(QSize(572, 676).expandedTo(minimumSizeHint()));
}

PrintPreview::~PrintPreview()
{
    // The zoom box loses the focus while the window is taken down; that is no entry.
    cmb->removeEventFilter(this);
    disconnect(rvpp, nullptr, this, nullptr);
    disconnect(cmb, nullptr, this, nullptr);
}

void PrintPreview::showPageLabel()
{
    Label1->setText(QStringLiteral("%1 de %2").arg(rvpp->currentPage()).arg(rvpp->pageCount()));
}

void PrintPreview::firstPage()
{
    // The pages are laid out on the first request.
    if (rvpp->pageCount() == 0)
        rvpp->updatePreview();
    rvpp->setCurrentPage(1);
    showPageLabel();
}

void PrintPreview::previousPage()
{
    if (rvpp->currentPage() > 1)
        rvpp->setCurrentPage(rvpp->currentPage() - 1);
    showPageLabel();
}

void PrintPreview::nextPage()
{
    if (rvpp->currentPage() < rvpp->pageCount())
        rvpp->setCurrentPage(rvpp->currentPage() + 1);
    showPageLabel();
}

void PrintPreview::lastPage()
{
    rvpp->setCurrentPage(rvpp->pageCount());
    showPageLabel();
}

void PrintPreview::readZoomBox()
{
    // The error box takes the focus from the box; that is no second entry.
    if (m_readingZoom)
        return;
    m_readingZoom = true;
    QString text = cmb->currentText().trimmed();
    if (text == kPageWidth) {
        rvpp->setZoomMode(QPrintPreviewWidget::FitToWidth);
    } else if (text == kFullPage) {
        rvpp->setZoomMode(QPrintPreviewWidget::FitInView);
    } else {
        if (!text.isEmpty() && text.endsWith(QLatin1Char('%')))
            text.chop(1);
        bool ok = false;
        int percent = text.toInt(&ok);
        if (!ok)
            percent = 0;
        if (percent >= 10 && percent <= 500) {
            rvpp->setZoomFactor(percent / 100.0);
        } else {
            m_dialogs.message(this, QStringLiteral("Por favor, digite um número de 10 a 500"),
                              QStringLiteral("Escala"), MessageIcon::Error);
        }
    }
    // The box shows the zoom in force, also after a refused entry.
    zoomChanged();
    m_readingZoom = false;
}

void PrintPreview::zoomChanged()
{
    cmb->setEditText(QString::number(std::lround(rvpp->zoomFactor() * 100)) + QLatin1Char('%'));
}

bool PrintPreview::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == cmb) {
        if (event->type() == QEvent::KeyPress) {
            const auto* key = static_cast<QKeyEvent*>(event);
            if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
                readZoomBox();
                return true; // swallowed: the box adds no item and the window stays
            }
        } else if (event->type() == QEvent::FocusOut) {
            // Opening the box's own list, or another window coming to the front, is not
            // leaving the box.
            const Qt::FocusReason reason = static_cast<QFocusEvent*>(event)->reason();
            if (reason != Qt::PopupFocusReason && reason != Qt::ActiveWindowFocusReason)
                readZoomBox();
        }
    }
    return QDialog::eventFilter(watched, event);
}
