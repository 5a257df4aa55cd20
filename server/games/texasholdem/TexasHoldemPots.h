#pragma once

#include <cstdint>
#include <map>
#include <vector>

namespace server {

// The main pot and the side pots of a hand, from what each seat has put in, and their shares for
// the winners. A pot is open to the seats still in the hand that paid its whole level; the chips
// of folded seats stay in the pots they reached.
class TexasHoldemPots {
public:
    struct Stake {
        std::int32_t seat = 0;
        std::int64_t chips = 0;
        bool folded = false;
    };
    struct Pot {
        std::int64_t amount = 0;
        std::vector<std::int32_t> eligible;
    };
    struct Share {
        std::int64_t chips = 0;
        std::vector<int> pots;
    };

    // Main pot first.
    static std::vector<Pot> build(const std::vector<Stake>& stakes);

    // Each pot goes to the best hands among its seats (`strength` of each seat still in, higher
    // is better), split evenly; chips that do not split go one each to the winners in turn from
    // the first in `order` (the seats from the button's left around the table).
    static std::map<std::int32_t, Share> award(const std::vector<Pot>& pots,
                                               const std::map<std::int32_t, std::uint32_t>& strength,
                                               const std::vector<std::int32_t>& order);
};

} // namespace server
