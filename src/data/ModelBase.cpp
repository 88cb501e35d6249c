/*
 * Reads mould records and prints one as text for diagnostics. The shared fields are read in the
 * base, and a derived record adds its own after them.
 */
#include "data/ModelBase.h"

#include "data/NumberText.h"
#include "data/RecordReader.h"

namespace
{
// Puts the separator before every value but the first: 1 and 0.5 give "[1, 0.5]", and an empty
// list gives "[]".
std::string FloatsText(const std::vector<float>& values)
{
    std::string text = "[";
    for (size_t i = 0; i < values.size(); ++i)
        text += (i ? ", " : "") + NumberText::Format(values[i]);
    return text + "]";
}
} // namespace

void ModelBase::Read(RecordReader& r)
{
    r.Field("id", id);
    r.Field("modelName", modelName);
    r.Field("modelIcon", modelIcon);
    r.Field("param_", param_);
    r.Field("unlockNum", unlockNum);
    r.Field("emitterSpeeds", emitterSpeeds);
    r.Field("emitterSizes", emitterSizes);
    r.Field("particleScales", particleScales);
    r.Field("resultScale", resultScale);
    r.Field("withoutIds", withoutIds);
    r.Field("VIPname", VIPname);
}

std::string PopsicleModel::ToString() const
{
    return " { id : " + std::to_string(id) + " , modelName : " + modelName + "  modelIcon : " + modelIcon +
           " param_ : " + param_ + "  emitterSpeeds : " + FloatsText(emitterSpeeds) +
           " emitterSizes : " + FloatsText(emitterSizes) + " unlockNum : " + std::to_string(unlockNum);
}

void SnapperBakeModel::Read(RecordReader& r)
{
    // Without this call the override would leave id, names and the other shared fields at their
    // defaults.
    ModelBase::Read(r);
    r.Field("sectionTextureType", sectionTextureType);
}
