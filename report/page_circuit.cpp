/*
 * Finds the planned page for a page id, the networks across a driver and the id of a part, so that
 * the outputs walking a circuit agree on them.
 */
#include "page_circuit.h"

#include "response_files.h"

namespace crossover::report {

analysis::detail::PlannedPage PlannedPageOf(const analysis::Design& design, const analysis::Response& response,
                                            const std::string& pageId)
{
    std::vector<analysis::detail::PlannedPage> pages = analysis::detail::PlanSections(design, response);
    std::size_t index = 0;
    while (PageId(response.pages[index]) != pageId)
        ++index;
    return std::move(pages[index]);
}

const std::vector<analysis::CompensationNetwork>* NetworksAcross(const analysis::Design& design,
                                                                 analysis::Driver driver)
{
    // A measured impedance wins over a model even when its own list of networks is empty. The
    // pointer leads into design and is valid only as long as that is.
    if (design.measured[driver] && design.measured[driver]->impedance)
        return &design.measured[driver]->compensation;
    if (design.models[driver])
        return &design.models[driver]->compensation;
    return nullptr;
}

std::string PlannedPartId(const analysis::detail::PlannedPage& page, const analysis::detail::PlannedSection& section,
                          const analysis::detail::PlannedPart& part)
{
    // Only a part without a cell reads page.alignment, so its page must have one.
    return part.cell ? std::string(CellId(*part.cell))
                     : analysis::AlignmentPartId(*page.alignment, section.section, part.label);
}

}  // namespace crossover::report
