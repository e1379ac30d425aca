#pragma once

// What the main refuelling list shows: the vehicle's refuellings, one of its two checks, or the
// rows of the filter window.
enum class MainListMode {
    Normal,
    TankVolumeCheck, // the refuellings over the tank's volume marked
    SuspiciousCheck, // the refuellings whose consumption strays from the average marked
    Filtered,        // the filter window's rows
};
