#pragma once

#include <string>
#include <vector>

class RecordReader;

/// A mould shape. The index holds the records of every food under this base.
struct ModelBase
{
    int id = 0;
    std::string modelName;
    std::string modelIcon;
    std::string param_;
    int unlockNum = 0;
    std::vector<float> emitterSpeeds;
    std::vector<float> emitterSizes;
    std::vector<float> particleScales;
    float resultScale = 0;
    std::vector<int> withoutIds;
    int VIPname = 0;

    virtual ~ModelBase() = default;
    virtual void Read(RecordReader& r);
};

struct PopsicleModel : ModelBase
{
    /// The record on one line, for diagnostics.
    std::string ToString() const;
};

struct SnapperBakeModel : ModelBase
{
    int sectionTextureType = 0;

    void Read(RecordReader& r) override;
};

/// Declared for the sundae; the content holds no such models.
struct McFlurryModel : ModelBase
{
};
