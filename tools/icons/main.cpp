// qzb_icons: the program's icon in the sizes of the hicolor icon theme, scaled down from the
// picture the window uses. Run by the build; usage: qzb_icons PICTURE OUTPUT_DIR SIZE...
// writes OUTPUT_DIR/<n>x<n>/apps/qz_brisa.png for each size n.

#include <QByteArray>
#include <QDir>
#include <QImage>
#include <QString>

#include <cstdio>

int main(int argc, char** argv)
{
    if (argc < 4) {
        std::fprintf(stderr, "Uso: qzb_icons FIGURA PASTA_DE_SAIDA TAMANHO...\n");
        return 1;
    }
    const QString sourceName = QString::fromLocal8Bit(argv[1]);
    const QImage source(sourceName);
    if (source.isNull()) {
        std::fprintf(stderr, "qzb_icons: não foi possível ler %s\n", argv[1]);
        return 1;
    }
    const QString outputDir = QString::fromLocal8Bit(argv[2]);
    for (int i = 3; i < argc; ++i) {
        bool ok = false;
        const int size = QByteArray(argv[i]).toInt(&ok);
        // Only down: a picture scaled up would be blurred.
        if (!ok || size <= 0 || size > source.width() || size > source.height()) {
            std::fprintf(stderr, "qzb_icons: tamanho inválido: %s\n", argv[i]);
            return 1;
        }
        const QString dir = QStringLiteral("%1/%2x%2/apps").arg(outputDir).arg(size);
        // Smooth scaling averages the pixels each small one covers, so thin lines fade
        // instead of vanishing.
        const QImage icon =
            source.convertToFormat(QImage::Format_ARGB32)
                .scaled(size, size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
        if (!QDir().mkpath(dir) || !icon.save(dir + QStringLiteral("/qz_brisa.png"), "PNG")) {
            std::fprintf(stderr, "qzb_icons: não foi possível gravar em %s\n", qPrintable(dir));
            return 1;
        }
    }
    return 0;
}
