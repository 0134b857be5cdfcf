/*
 * Builds the two windows for records of which the map has one each, by handing tables of rows to
 * FieldTableWindow. A row is a record kind with a field number, so one window can mix fields of
 * several kinds, as the general settings do.
 */
#include "ui/windows/MapSettingsWindows.h"

#include "document/Basic.h"
#include "document/Lighting.h"
#include "document/ScenarioFlags.h"

namespace quib {

namespace {

FieldRow basic(BasicField f) { return {RecordKind::Basic, static_cast<int>(f)}; }
FieldRow flag(SpecialFlag f) { return {RecordKind::SpecialFlags, static_cast<int>(f)}; }

} // namespace

// The order of the rows sets the layout: in two columns, an entry added or taken out among the
// check boxes shifts the pairs after it. Thirteen pairs join a setting with a flag; the last pair,
// timerInherit and fillSilos, is two settings.
SettingsWindow* makeGeneralSettingsWindow(WindowServices& services, QWidget* owner)
{
    using B = BasicField;
    using S = SpecialFlag;
    // Two columns: the check boxes pair a basic setting (left) with a
    // special flag (right); then the edit fields, then the lists.
    const std::vector<std::vector<FieldRow>> groups = {
        {basic(B::endOfGame), flag(S::tiberiumGrows), basic(B::skipScore), flag(S::tiberiumSpreads),
         basic(B::oneTimeOnly), flag(S::tiberiumExplosive), basic(B::skipMapSelect), flag(S::destroyableBridges),
         basic(B::official), flag(S::mcvDeploy), basic(B::ignoreGlobalAITriggers), flag(S::initialVeteran),
         basic(B::truckCrate), flag(S::fixedAlliance), basic(B::trainCrate), flag(S::harvesterImmune),
         basic(B::tiberiumGrowthEnabled), flag(S::fogOfWar), basic(B::veinGrowthEnabled), flag(S::inert),
         basic(B::iceGrowthEnabled), flag(S::ionStorms), basic(B::tiberiumDeathToVisceroid), flag(S::meteorites),
         basic(B::freeRadar), flag(S::visceroids), basic(B::timerInherit), basic(B::fillSilos)},
        {basic(B::carryOverCap), basic(B::percent), basic(B::multiplayerOnly), basic(B::initTime), basic(B::name),
         basic(B::homeCell), basic(B::altHomeCell), basic(B::carryOverMoney)},
        {basic(B::player), basic(B::theme), basic(B::intro), basic(B::brief), basic(B::win), basic(B::lose),
         basic(B::action), basic(B::postScore), basic(B::preMapSelect)},
    };
    return new FieldTableWindow(services, QStringLiteral("General settings"), QSize(560, 576), 2, groups, owner);
}

SettingsWindow* makeLightingWindow(WindowServices& services, QWidget* owner)
{
    std::vector<FieldRow> rows;
    // The loop variable serves as the field number, so the rows follow the numbering of the
    // lighting values from 0 up.
    for (int v = 0; v < kLightingValueCount; ++v)
        rows.push_back({RecordKind::Lighting, v});
    return new FieldTableWindow(services, QStringLiteral("Lighting"), QSize(288, 416), 1, {rows}, owner);
}

} // namespace quib
