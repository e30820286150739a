/*
 * Words the faults of measurement files and of design files in Slovak. Both public functions
 * switch over the kind of fault and fill in the details it carries, such as a line, a field or a
 * count, and both fall back to the fault's own text for a kind without a sentence here.
 * Measurement texts begin with the file's path and end in an exclamation mark; design texts leave
 * the file's name to the caller.
 */
#include "file_texts.h"

#include <cerrno>
#include <string>

namespace crossover::designer {

namespace {

// Takes an errno value. The usual reasons why a file cannot be opened get words, the rest their
// number: 5 gives "chyba systému č. 5".
std::string SystemErrorText(int error)
{
    switch (error) {
    case ENOENT: return "súbor neexistuje";
    case EACCES:
    case EPERM: return "chýba oprávnenie na čítanie";
    case EISDIR: return "je to priečinok";
    case ELOOP: return "symbolické odkazy tvoria slučku";
    case ENOTDIR: return "časť cesty nie je priečinok";
    case ENAMETOOLONG: return "cesta je príliš dlhá";
    default: break;
    }
    return "chyba systému č. " + std::to_string(error);
}

std::string Quoted(const std::string& field) { return "„" + field + "“"; }

}  // namespace

// "woofer.frd, riadok 12: frekvencia „1000“ nie je väčšia ako v riadku 11!"
std::string MeasuredFileText(const engine::Fault& fault)
{
    // A line of 0 means that the fault concerns the file as a whole: "woofer.frd: " instead of
    // "woofer.frd, riadok 12: ".
    const std::string place = fault.path + (fault.line ? ", riadok " + std::to_string(fault.line) : std::string()) + ": ";
    // Without details of the measurement there is nothing to choose a sentence by, so the fault's
    // text follows the path.
    if (!fault.file)
        return place + fault.text;
    const analysis::MeasurementProblem& p = *fault.file;
    using analysis::MeasurementFault;
    switch (p.fault) {
    case MeasurementFault::Unreadable: return place + "súbor sa nedá čítať: " + SystemErrorText(p.error) + "!";
    case MeasurementFault::NotRegularFile: return place + "nie je obyčajný súbor!";
    case MeasurementFault::TooLarge: return place + "súbor je väčší ako 16 MiB!";
    case MeasurementFault::Utf16:
        return place + "je to text UTF-16 alebo obsahuje nulové bajty; číta sa text ASCII alebo UTF-8!";
    case MeasurementFault::NotANumber: return place + Quoted(p.field) + " nie je číslo!";
    case MeasurementFault::OutOfRange: return place + Quoted(p.field) + " je mimo rozsahu!";
    case MeasurementFault::NotFinite: return place + Quoted(p.field) + " nie je konečné číslo!";
    case MeasurementFault::EmptyField: return place + "jedno pole je prázdne!";
    // The field quoted is the text found after a number where another number was due.
    case MeasurementFault::UnitAfterNumber:
        return place + "nemá riadky čísel: " + Quoted(p.field) + " za číslom nie je číslo!";
    case MeasurementFault::NoRows: return place + "nemá riadky čísel!";
    case MeasurementFault::OneRow: return place + "má len jeden riadok čísel, treba aspoň dva!";
    case MeasurementFault::PressureColumns:
        return place + "má " + std::to_string(p.count)
               + " čísel, súbor tlaku má frekvenciu, úroveň a (nepovinne) fázu!";
    case MeasurementFault::ImpedanceColumns:
        return place + "má " + std::to_string(p.count) + " čísel, súbor impedancie má frekvenciu, veľkosť a fázu!";
    case MeasurementFault::ColumnsDiffer:
        return place + "má " + std::to_string(p.count) + " čísel, riadok " + std::to_string(p.otherLine) + " ich má "
               + std::to_string(p.otherCount) + "!";
    case MeasurementFault::FrequencyNotPositive: return place + "frekvencia " + Quoted(p.field) + " nie je kladná!";
    case MeasurementFault::FrequencyNotRising:
        return place + "frekvencia " + Quoted(p.field) + " nie je väčšia ako v riadku " + std::to_string(p.otherLine)
               + "!";
    case MeasurementFault::ImpedanceNotPositive: return place + "impedancia " + Quoted(p.field) + " nie je kladná!";
    }
    // Outside the switch, so that a kind without a case still gives a message with its place.
    return place + fault.text;
}

// Switches over the kind of problem. Where the text is not readable as JSON the message gives line
// and column; where it is JSON with wrong contents, it names the field instead.
std::string DesignFileText(const design::DesignError& error)
{
    const design::DesignProblem& p = error.Problem();
    const std::string field = Quoted(p.field);
    // Built before the switch but used by the three JSON faults alone; the other kinds leave the
    // position out.
    const std::string place = "riadok " + std::to_string(p.line) + ", stĺpec " + std::to_string(p.column) + ": ";
    using design::DesignFault;
    switch (p.fault) {
    case DesignFault::Unreadable: return "súbor sa nedá čítať: " + SystemErrorText(p.error) + ".";
    case DesignFault::NotRegularFile: return "nie je obyčajný súbor.";
    case DesignFault::TooLarge: return "súbor je väčší ako 1 MiB, a taký návrh nie je.";
    case DesignFault::NotJson: return place + "nie je to platný JSON.";
    case DesignFault::JsonNumberTooLarge: return place + "číslo je príliš veľké.";
    case DesignFault::JsonTooDeep: return place + "hodnoty sú vnorené príliš hlboko.";
    case DesignFault::NotAnObject: return "návrh je objekt JSON, tento súbor ním nie je.";
    case DesignFault::UnknownField: return "neznáme pole " + field + ".";
    case DesignFault::GivenTwice: return "pole " + field + " je zadané dvakrát.";
    case DesignFault::Missing: return "chýba pole " + field + ".";
    case DesignFault::MustBeObject: return "pole " + field + " musí byť objekt.";
    case DesignFault::MustBeText: return "pole " + field + " musí byť text.";
    case DesignFault::MustBeNumberOrText: return "pole " + field + " musí byť číslo alebo text.";
    case DesignFault::MustBeList: return "pole " + field + " musí byť zoznam.";
    case DesignFault::MustBeName: return "pole " + field + " má hodnotu, ktorú program nepozná.";
    case DesignFault::MustBeBands: return "pole " + field + " musí byť 2 alebo 3.";
    case DesignFault::MustBeSeries: return "pole " + field + " musí byť E6, E12, E24, E48, E96 alebo E192.";
    case DesignFault::MustBeFormat: return "nie je to súbor návrhu výhybky (pole „format“).";
    case DesignFault::MustBeWholeNumber: return "pole " + field + " musí byť celé číslo.";
    case DesignFault::MustBeOneOrMore: return "pole " + field + " musí byť 1 alebo viac.";
    case DesignFault::NewerVersion:
        // The number 1 in this sentence is the newest version read, written out by hand: it has to
        // follow when the format's version rises.
        return "verzia " + p.value + " je novšia ako 1, najnovšia, ktorú tento program číta.";
    case DesignFault::Other: break;
    }
    // Other has no sentence of its own and takes the error's message.
    return error.Message();
}

}  // namespace crossover::designer
