#include "streams/StreamMove.h"

#include "engine/core/ComponentReader.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "streams/Stream.h"

#include <cmath>

REGISTER_COMPONENT(StreamMove)

using namespace engine;

void StreamMove::Start()
{
    stream = GetComponent<Stream>();
}

void StreamMove::Update()
{
    if (!moving) return;
    angle += Time::deltaTime;
    // A unit circle: `radius` is kept for content but the swing has always been one unit wide.
    Vector3 p = transform()->position();
    transform()->SetPosition({centerPoint.x + std::sin(angle), p.y, centerPoint.z + std::cos(angle)});
}

void StreamMove::Deserialize(ComponentReader& r)
{
    r.Read("moving", moving);
    r.Read("centerPoint", centerPoint);
    r.Read("radius", radius);
    r.Read("angle", angle);
}
