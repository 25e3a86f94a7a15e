#pragma once
// The journal window's Print page button.

class Tfmjournal;

// Prints what the journal window's editor shows, headed by its date and page
// labels, on the default printer (or into the PDF file the setting names).
void PrintJournalPage(Tfmjournal &journal);
