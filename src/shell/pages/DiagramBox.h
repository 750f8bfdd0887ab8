#pragma once

#include <QGroupBox>
#include <QImage>

class QLabel;

// A group box holding one coefficient drawing at its own pixel size.
class DiagramBox : public QGroupBox
{
    Q_OBJECT

public:
    DiagramBox(const QString& title, const QString& boxName, const QString& imageName,
               QSize imageSize, QWidget* parent = nullptr);

    void setImage(const QImage& image);
    // Null until the first drawing is set.
    const QImage& image() const { return m_image; }

private:
    QLabel* m_picture = nullptr;
    QImage m_image;
};

// The note under the drawings when the building lies beyond the standard's table.
QString outsideTableNote();
