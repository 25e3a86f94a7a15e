#include "forms/journal_print.h"

#include "forms/journal.h"
#include "lib/messages.h"

#include <QAbstractTextDocumentLayout>
#include <QCoreApplication>
#include <QLabel>
#include <QPageSize>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPrinter>
#include <QPrinterInfo>
#include <QProgressBar>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextLayout>
#include <QTextDocument>
#include <QTextEdit>

#include <memory>
#include <optional>

namespace {

// QUILLORY_PRINT_TO_PDF=<file> prints into that PDF file (A4) instead of on
// the default printer: for machines without a printer, and for the tests.
const char PdfSetting[] = "QUILLORY_PRINT_TO_PDF";
const QString JobTitle = QStringLiteral("Journal page");

using Failure = std::optional<QString>;

// Busy state off and the bar back at 0 however printing ends, and the bar's
// scale given back to the cipher passes, which set their own.
class PrintCleanup {
public:
    explicit PrintCleanup(Tfmjournal &journal)
        : journal(journal), minimum(journal.pbread->minimum()), maximum(journal.pbread->maximum())
    {
        journal.pbread->setRange(0, 100);
    }
    ~PrintCleanup()
    {
        journal.EndBusy();
        journal.pbread->setValue(0);
        journal.pbread->setRange(minimum, maximum);
    }
    PrintCleanup(const PrintCleanup &) = delete;
    PrintCleanup &operator=(const PrintCleanup &) = delete;

private:
    Tfmjournal &journal;
    int minimum, maximum;
};

// The printer in portrait, or why there is none.
Failure PreparePrinter(QPrinter &printer)
{
    const QString pdfFile = qEnvironmentVariable(PdfSetting);
    if (!pdfFile.isEmpty()) {
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(pdfFile);
        printer.setPageSize(QPageSize(QPageSize::A4));
    } else {
        const QPrinterInfo defaultPrinter = QPrinterInfo::defaultPrinter();
        if (defaultPrinter.isNull())
            return QStringLiteral("There is no default printer.");
        printer.setPrinterName(defaultPrinter.printerName());
        if (!printer.isValid())
            return QString("The printer %1 cannot be used.").arg(defaultPrinter.printerName());
    }
    printer.setPageOrientation(QPageLayout::Portrait);
    return std::nullopt;
}

QString PrintTarget(const QPrinter &printer)
{
    return printer.outputFormat() == QPrinter::PdfFormat ? printer.outputFileName() : printer.printerName();
}

// The editor's font is sized in screen pixels; on paper it keeps its size in
// points, as at the screen's resolution.
QFont PaperFont(const QFont &screenFont, int screenDpi)
{
    QFont font = screenFont;
    if (screenFont.pixelSize() > 0)
        font.setPointSizeF(screenFont.pixelSize() * 72.0 / screenDpi);
    return font;
}

// Draws the lines laid out on one sheet, moved into the page rectangle. Line
// by line rather than clipped, so a sheet holds no hidden text of its
// neighbours; the layout never lets a line cross a sheet's edge.
void DrawSheet(QPainter &painter, const QTextDocument &document, int sheet, const QRectF &page)
{
    const QPointF origin = page.topLeft() - QPointF(0, sheet * page.height());
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
        const QTextLayout *layout = block.layout();
        for (int i = 0; i < layout->lineCount(); ++i) {
            const QTextLine line = layout->lineAt(i);
            const qreal middle = layout->position().y() + line.y() + line.height() / 2;
            if (int(middle / page.height()) == sheet)
                line.draw(&painter, origin + layout->position());
        }
    }
}

// Lays the print copy out in the page rectangle, sheet after sheet.
Failure PrintDocument(QPrinter &printer, const QTextDocument &printCopy, const QFont &font, const QRectF &page)
{
    std::unique_ptr<QTextDocument> document(printCopy.clone());
    document->documentLayout()->setPaintDevice(&printer);
    document->setDefaultFont(font);
    document->setDocumentMargin(0);
    document->setPageSize(page.size());

    printer.setDocName(JobTitle);
    QPainter painter;
    const QString failure = QString("The page could not be printed on %1.").arg(PrintTarget(printer));
    if (!painter.begin(&printer))
        return failure;
    painter.setPen(Qt::black);
    for (int sheet = 0; sheet < document->pageCount(); ++sheet) {
        if (sheet > 0 && !printer.newPage())
            return failure;
        DrawSheet(painter, *document, sheet, page);
    }
    if (!painter.end() || printer.printerState() == QPrinter::Error)
        return failure;
    return std::nullopt;
}

Failure PrintSteps(Tfmjournal &journal)
{
    QProgressBar &progress = *journal.pbread;
    QTextEdit &printCopy = *journal.rtprint;
    progress.setValue(5);
    QPrinter printer(QPrinter::HighResolution);
    if (Failure failure = PreparePrinter(printer))
        return failure;
    progress.setValue(10);
    // The page rectangle, in dots from the printable area's top left corner.
    const QRectF printable = printer.pageRect(QPrinter::DevicePixel);
    const qreal left = 125;
    progress.setValue(15);
    const qreal right = printable.width() - 200;
    progress.setValue(20);
    const qreal top = 200;
    progress.setValue(25);
    const qreal bottom = printable.height() - 175;
    progress.setValue(30);
    printCopy.setFont(journal.rtdiary->font());
    progress.setValue(35);
    printCopy.clear();
    progress.setValue(40);
    printCopy.setPlainText(journal.rtdiary->toPlainText());
    progress.setValue(45);
    const QRectF page(QPointF(left, top), QPointF(right, bottom));
    progress.setValue(50);
    QCoreApplication::processEvents();
    progress.setValue(55);
    QTextCursor start(printCopy.document());
    start.insertText(journal.Label2->text() + QString(10, QLatin1Char(' ')) + journal.Label5->text() + "\n\n\n\n");
    if (Failure failure =
            PrintDocument(printer, *printCopy.document(), PaperFont(printCopy.font(), journal.rtdiary->logicalDpiY()), page))
        return failure;
    progress.setValue(100);
    return std::nullopt;
}

} // namespace

void PrintJournalPage(Tfmjournal &journal)
{
    if (journal.rtdiary->toPlainText().isEmpty()) {
        ShowMessage("There is no current text to be printed.");
        journal.rtdiary->setFocus();
        return;
    }
    journal.BeginBusy();
    Failure failure;
    {
        PrintCleanup cleanup(journal);
        failure = PrintSteps(journal);
    }
    if (failure)
        ShowError(*failure);
}
