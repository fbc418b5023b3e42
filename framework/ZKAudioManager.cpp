/*
 * Plays sound effects and music through two channels, either of which may be absent; methods look
 * their channel up on each call and leave playback alone without it. Both play methods load a
 * clip, then set clip, volume and loop before Play. The volume setters store the value first and
 * the next play call applies it, so a volume set while no channel exists still takes effect.
 */
#include "framework/ZKAudioManager.h"

#include "framework/GlobalResourcesPath.h"
#include "platform/serialize/ComponentRegistry.h"

void ZKAudioManager::PlaySE(const std::string& seName, bool isLoop) {
    auto clip = ZKResourceCommon::LoadAudioClip(std::string(GlobalResourcesPath::SE) + "/" + seName,
                                                AssetLoadType::Builtin);
    // Checked before the channel is touched; in PlayBGM a missing clip replaces the old one
    // instead.
    if (!clip) return;
    eng::AudioChannel* channel = SESource();
    if (!channel) return;
    channel->SetClip(std::move(clip));
    channel->SetVolume(SeVolume_);
    channel->SetLoop(isLoop);
    channel->Play();
}

void ZKAudioManager::StopSE() {
    if (eng::AudioChannel* channel = SESource()) channel->Stop();
}

void ZKAudioManager::SetSEVolume(float Volume) {
    SeVolume_ = Volume;
    if (eng::AudioChannel* channel = SESource()) channel->SetVolume(Volume);
}

bool ZKAudioManager::PlayBGM(const std::string& name, bool isLoop, AssetLoadType loadType) {
    eng::AudioChannel* channel = BgmSource();
    if (!channel) return false;
    const std::string path = std::string(GlobalResourcesPath::BGM) + "/" + name;
    // Only the last path part is compared with the clip's name: a name of "stage/boss" gives
    // "boss".
    const std::string fileName = path.substr(path.find_last_of('/') + 1);
    if (channel->Clip() && channel->Clip()->Name() == fileName) return false;

    auto clip = ZKResourceCommon::LoadAudioClip(path, loadType);
    // Read before the move below, which leaves `clip` null.
    const bool found = clip != nullptr;
    channel->SetClip(std::move(clip));
    channel->SetVolume(BgmVolume_);
    channel->SetLoop(isLoop);
    channel->Play();
    // Missing music leaves the channel empty and silent: that is no start, so say false
    // rather than report success.
    return found;
}

void ZKAudioManager::StopBGM() {
    if (eng::AudioChannel* channel = BgmSource()) {
        channel->Stop();
        channel->SetClip(nullptr);
    }
}

// The clip is not taken off here, so PlayBGM with the same name returns false without resuming it;
// UnPauseBGM continues it.
void ZKAudioManager::PauseBGM() {
    if (eng::AudioChannel* channel = BgmSource()) channel->Pause();
}

void ZKAudioManager::UnPauseBGM() {
    if (eng::AudioChannel* channel = BgmSource()) channel->Resume();
}

bool ZKAudioManager::IsBGMPlaying() const {
    eng::AudioChannel* channel = BgmSource();
    return channel && channel->IsPlaying();
}

void ZKAudioManager::SetBgmVolume(float Volume) {
    BgmVolume_ = Volume;
    if (eng::AudioChannel* channel = BgmSource()) channel->SetVolume(Volume);
}

void ZKAudioManager::DeclareFields(eng::FieldList<ZKAudioManager>& f) {
    DeclareSingletonFields(f);
    f.Add("seSource", &ZKAudioManager::seSource);
    f.Add("bgmSource", &ZKAudioManager::bgmSource);
}
