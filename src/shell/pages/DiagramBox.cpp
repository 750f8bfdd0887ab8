#include "shell/pages/DiagramBox.h"

#include <QLabel>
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
    m_image = QImage(imageSize, QImage::Format_RGB32);
    m_image.fill(Qt::white);
    m_picture->setPixmap(QPixmap::fromImage(m_image));

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(8, 8, 8, 8);
    layout->addWidget(m_picture, 0, Qt::AlignCenter);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

void DiagramBox::setImage(const QImage& image)
{
    m_image = image;
    m_picture->setPixmap(QPixmap::fromImage(image));
}

QString outsideTableNote()
{
    return QStringLiteral("As proporções da edificação estão fora do intervalo da tabela da "
                          "NBR 6123: foram usados os coeficientes da última faixa da tabela.");
}
