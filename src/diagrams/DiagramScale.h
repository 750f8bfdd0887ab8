#pragma once

#include <QImage>

// The drawings are laid out in pixels of a 96 ppi screen. For paper they are drawn with
// more device pixels per drawing pixel: the picture keeps its size on the page (Qt lays an
// image out by its device-independent size) and its lines and texts come out sharp.
//
// The scale belongs to the calling thread, so the report built on a worker draws for paper
// while the window goes on drawing for the screen.

// Device pixels per drawing pixel on this thread: 1 unless a DiagramScale is alive.
int diagramScale();

// Sets this thread's scale for its lifetime, and puts the previous one back after.
class DiagramScale
{
public:
    // The scale of the report's drawings: 4 × 96 ppi = 384 ppi, above the 300 ppi of print.
    static constexpr int kPrint = 4;

    explicit DiagramScale(int scale);
    ~DiagramScale();
    DiagramScale(const DiagramScale&) = delete;
    DiagramScale& operator=(const DiagramScale&) = delete;

private:
    int m_previous;
};

// A picture read from the data folder, made ready to be drawn on at this thread's scale:
// each of its pixels becomes a block of scale × scale device pixels (no blur), and its
// device pixel ratio is the scale, so it keeps its size and its coordinates.
QImage atDiagramScale(const QImage& picture);
