#pragma once

namespace kyv {

/// The kinds of things that can wear a "new" dot. The server keeps their marks under "kind:id".
enum class UnReadType : int {
    Mission = 0,
    Card = 1,
    Npc = 2,
    Item = 3,
    Pet = 4,
    Animal = 5,
    Talk = 7,
    GuideTips = 8,
    BackpackItem = 9,
    NewArrival = 10,
    CardDetail = 11,
    Licheng = 12,
};

}  // namespace kyv
