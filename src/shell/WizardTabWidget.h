#pragma once

#include <QTabWidget>

#include <optional>

// The page control of the wizard. A click on a tab (or Ctrl+Tab) only asks for the page;
// the wizard decides, since leaving a page first checks its inputs, and then shows the
// page it settled on with setCurrentIndex.
class WizardTabWidget : public QTabWidget
{
    Q_OBJECT

public:
    explicit WizardTabWidget(QWidget* parent = nullptr);

signals:
    void pageRequested(int index);

protected:
    bool event(QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    // What the placement of the tab bar and the page area depends on.
    struct LayoutInputs
    {
        QSize size, barHint, barMinimum, pagesHint, pagesMinimum;
        QRect bar, pages;
        bool operator==(const LayoutInputs& o) const
        {
            return size == o.size && barHint == o.barHint && barMinimum == o.barMinimum &&
                   pagesHint == o.pagesHint && pagesMinimum == o.pagesMinimum && bar == o.bar &&
                   pages == o.pages;
        }
    };
    LayoutInputs layoutInputs() const;
    void requestNeighbour(int step);

    std::optional<LayoutInputs> m_laidOut;
};
