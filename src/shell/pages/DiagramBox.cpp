/*
 * Shows one coefficient drawing in a group box that never changes size. The picture label starts
 * as an empty white area of the drawing's size; setImage then keeps the QImage for later reading
 * through image() and puts a pixmap copy of it on the label.
 */
#include "shell/pages/DiagramBox.h"

#include <QLabel>
#include <QPalette>
#include <QPixmap>
#include <QVBoxLayout>

DiagramBox::DiagramBox(const QString& title, const QString& boxName, const QString& imageName,
                       QSize imageSize, QWidget* parent)
    : QGroupBox(title, parent)
{
    setObjectName(boxName);
    m_picture = new QLabel(this);
    m_picture->setObjectName(imageName);
    m_picture->setFixedSize(imageSize);
    // White until the first drawing comes, without a picture of its own: pages not yet
    // entered hold no pixels.
    QPalette white = m_picture->palette();
    white.setColor(QPalette::Window, Qt::white);
    m_picture->setPalette(white);
    m_picture->setAutoFillBackground(true);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(8, 8, 8, 8);
    layout->addWidget(m_picture, 0, Qt::AlignCenter);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

void DiagramBox::setImage(const QImage& image)
{
    m_image = image;
    // The white fill only stood in for a missing picture. From here on it stays off, so a null
    // image passed later leaves the label blank with the box's own background.
    m_picture->setAutoFillBackground(false);
    m_picture->setPixmap(QPixmap::fromImage(image));
}

QString outsideTableNote()
{
    return QStringLiteral("As proporções da edificação estão fora do intervalo da tabela da "
                          "NBR 6123: foram usados os coeficientes da última faixa da tabela.");
}
