#pragma once

#include <QImage>
#include <QWidget>

// The explanatory picture of the S1 cases: a white area of 393 × 480 pixels with the
// picture centred in it. A click reports the point in the area's own coordinates, the
// ones the click regions of the three cases are given in.
class S1Picture : public QWidget
{
    Q_OBJECT

public:
    static constexpr int kWidth = 393;
    static constexpr int kHeight = 480;

    explicit S1Picture(QWidget* parent = nullptr);

    // A picture that cannot be read leaves the area white. Only its header is read here;
    // the pixels are read when the area is first painted, so that a window whose S1 page
    // is not shown yet does not hold them.
    bool load(const QString& path);
    bool hasPicture() const { return !m_path.isEmpty(); }

signals:
    void clicked(int x, int y);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;

private:
    QString m_path;
    QImage m_picture;
};
