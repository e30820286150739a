/*
 * Turns drivers, sections and pages into the short ids that name columns and members in the files,
 * and into captions for people. The overloads on enums are plain switches over literals, so the
 * views they return stay valid. Those on a response, band or step page share one rule: the
 * alignment's name when there is one, else the slope page's id. A page's curves and its tolerance
 * bands thus carry the same id.
 */
#include "response_files.h"

namespace crossover::report {

using crossover::analysis::Driver;

std::string_view DriverId(Driver driver)
{
    switch (driver) {
    case Driver::Woofer: return "woofer";
    case Driver::Midrange: return "midrange";
    case Driver::Tweeter: return "tweeter";
    }
    // Reached only by a value outside the enumerators; with no default label, compilers can warn
    // when a new one is not handled.
    return {};
}

// The main window's captions of the impedance entries.
std::string_view DriverCaption(Driver driver)
{
    switch (driver) {
    case Driver::Woofer: return "Hlbokotónový";
    case Driver::Midrange: return "Stredotónový";
    case Driver::Tweeter: return "Vysokotónový";
    }
    return {};
}

std::string_view SectionId(crossover::FilterSection section)
{
    switch (section) {
    case crossover::FilterSection::LowPass: return "LP";
    case crossover::FilterSection::BandPass: return "BP";
    case crossover::FilterSection::HighPass: return "HP";
    case crossover::FilterSection::Pad: return "PAD";
    }
    return {};
}

// The prefix of the page's cell ids.
std::string_view PageId(crossover::SlopePage page)
{
    switch (page) {
    case crossover::SlopePage::Slope6dB: return "6dB";
    case crossover::SlopePage::Slope12dB: return "12dB";
    case crossover::SlopePage::Slope18dB: return "18dB";
    case crossover::SlopePage::Attenuation: return "PAD";
    }
    return {};
}

std::string PageId(const crossover::analysis::PageResponse& page)
{
    // The alignment is tested first, since page.page does not describe an alignment page.
    return page.alignment ? crossover::analysis::AlignmentPageName(*page.alignment) : std::string(PageId(page.page));
}

std::string PageId(const crossover::analysis::PageBand& page)
{
    return page.alignment ? crossover::analysis::AlignmentPageName(*page.alignment) : std::string(PageId(page.page));
}

std::string PageId(const crossover::analysis::PageStep& page)
{
    return page.alignment ? crossover::analysis::AlignmentPageName(*page.alignment) : std::string(PageId(page.page));
}

std::string PageCaptionOf(const crossover::analysis::PageResponse& page)
{
    return page.alignment ? crossover::analysis::AlignmentPageName(*page.alignment)
                          : std::string(crossover::PageCaption(page.page));
}

}  // namespace crossover::report
