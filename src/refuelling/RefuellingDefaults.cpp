/*
 * Translates the three refuelling defaults between the ids the settings store and the names the
 * window shows. Each translation reads one code list per default, in payment, fuel, station order,
 * which is also the member order of the structs it fills.
 */
#include "refuelling/RefuellingDefaults.h"

#include "store/CodeLists.h"

RefuellingDefaultChoices ReadRefuellingDefaultChoices(Database& db, const RefuellingDefaults& stored)
{
    // Both reads use the same list, so the offered names and the chosen name come from one code
    // list.
    const auto choice = [&db](CodeList list, int id) {
        return DefaultChoice{ReadCodeListNames(db, list), ReadCodeListName(db, list, id)};
    };
    return {choice(CodeList::PaymentTypes, stored.payment), choice(CodeList::FuelNames, stored.fuel),
            choice(CodeList::PetrolStations, stored.station)};
}

RefuellingDefaults FindRefuellingDefaults(Database& db, const QString& payment, const QString& fuel,
                                          const QString& station)
{
    return {FindCodeListId(db, CodeList::PaymentTypes, payment),
            FindCodeListId(db, CodeList::FuelNames, fuel),
            FindCodeListId(db, CodeList::PetrolStations, station)};
}
