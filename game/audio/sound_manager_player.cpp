/*
 * Plays clips by name on pooled records grouped into layers. PlaySound gets a record from
 * FindFreeAudioSource, stores the name in it, loads the clip and starts it; the stop and query
 * methods find records again by that name or by the state of their source. Several records may
 * hold one source, so stopping it through one record silences the others too. Awake supplies the
 * mixer that new sources are routed through, so it has to run before the first PlaySound.
 */
#include "game/audio/sound_manager_player.h"

#include "platform/core/format.h"
#include "platform/core/log.h"
#include "platform/resources/resources.h"
#include "platform/scene/game_object.h"

namespace game {

namespace {

// A source whose voices are held by a pause: free for nobody, shared by nobody, since a
// one-shot added to it would start paused.
bool IsHeld(const platform::AudioSource& source) {
  return source.IsPaused();
}

// Whether a new one-shot of `clipName` may overlap on `source`: the source is playing that clip
// now, not as a loop. A record keeps naming the clip it last played after its source moved on
// to another one, so the name alone does not tell; and a one-shot joined to a looping source
// would switch its loop off (every play sets the loop flag) and end a buzz that should go on.
bool IsPlayingOneShotsOf(const platform::AudioSource& source, std::string_view clipName) {
  if (IsHeld(source) || !source.IsPlaying() || source.Loop() || !source.Clip()) return false;
  // Compares loaded assets, so it relies on Resources::Load giving an equal handle for the same
  // path.
  return source.Clip() == platform::Resources::Load<platform::AudioClip>(clipName);
}

}  // namespace

// The records are left out of the copy: they are held by unique_ptr and refer to the sources the
// original plays on.
SoundManagerPlayer::SoundManagerPlayer(const SoundManagerPlayer& other)
    : MonoSingleton<SoundManagerPlayer>(other), masterMixer(other.masterMixer) {}

void SoundManagerPlayer::Awake() {
  // operator[] creates the empty list of a layer, so FindLayer finds each of these types from here
  // on.
  for (SoundType type : kSoundTypes) _layers[type];
  if (!masterMixer) {
    masterMixer = platform::Resources::Load<platform::AudioMixer>("AudioMixer");
  }
}

std::vector<std::unique_ptr<SoundManagerClip>>& SoundManagerPlayer::Layer(SoundType layer) {
  return _layers[layer];
}

const std::vector<std::unique_ptr<SoundManagerClip>>* SoundManagerPlayer::FindLayer(
    SoundType layer) const {
  // operator[] would insert a missing layer and is not available in a const method, so absence is
  // reported as null.
  auto it = _layers.find(layer);
  return it == _layers.end() ? nullptr : &it->second;
}

SoundManagerClip* SoundManagerPlayer::PlaySound(std::string_view clipName, SoundType layer,
                                                bool isLooping) {
  // The search has to come before the new name is stored, because it compares clipName with the
  // names of earlier plays.
  SoundManagerClip* record = FindFreeAudioSource(layer, clipName);
  record->_audioClipPath = std::string(clipName);
  record->LoadSoundClip();
  platform::AudioSource* source = record->_audiSource.Get();
  // The caller gets a record even when it has no source to play on. The pool keeps ownership of
  // it.
  if (source == nullptr) return record;
  // Set on each play, since a reused source still has the flag of its previous clip.
  source->SetLoop(isLooping);
  if (isLooping) {
    source->Play();
  } else {
    source->PlayOneShot(source->Clip());
  }
  return record;
}

SoundManagerClip* SoundManagerPlayer::FindFreeAudioSource(SoundType layer,
                                                          std::string_view clipName) {
  // An idle record is reused first. Otherwise a new one is made, on a source already playing this
  // clip as a one-shot, or else on a new component. Example: two quick plays of one clip give two
  // records on one source, and a different clip started meanwhile gets a third record with its own
  // source.
  auto& records = Layer(layer);
  platform::Handle<platform::AudioSource> shared;
  for (const auto& record : records) {
    platform::AudioSource* source = record->_audiSource.Get();
    if (source == nullptr) continue;
    // A match does not end the scan, since an idle record further on is still preferred to adding
    // one.
    if (record->_audioClipPath == clipName && IsPlayingOneShotsOf(*source, clipName)) {
      shared = source;
    }
    // Both pause marks count: _isPaused belongs to this record, while the source may have been
    // paused through another record that shares it.
    if (!source->IsPlaying() && !record->_isPaused && !IsHeld(*source)) return record.get();
  }
  auto record = std::make_unique<SoundManagerClip>();
  if (shared) {
    record->_audiSource = shared;
  } else {
    record->_audiSource = GetGameObject()->AddComponent<platform::AudioSource>();
  }
  if (platform::AudioSource* source = record->_audiSource.Get()) {
    source->SetOutputAudioMixerGroup(GetAudioGroup(layer));
    source->SetPlayOnAwake(false);
  }
  record->_audioClipPath.clear();
  // The list holds pointers, so records keep their address when it grows and those handed out
  // earlier stay valid.
  records.push_back(std::move(record));
  return records.back().get();
}

platform::Handle<platform::AudioMixerGroup> SoundManagerPlayer::GetAudioGroup(SoundType layer) {
  // Each layer other than BGM is routed to the SFX group.
  const char* path = layer == SoundType::BGM ? "BGM" : "SFX";
  if (!masterMixer) {
    platform::Log::Error(std::string("SoundManagerPlayer->GetAudioGroup: NO mixer [AudioMixer] "
                                     "for group [") +
                         path + "]");
    return {};
  }
  std::vector<platform::Handle<platform::AudioMixerGroup>> groups =
      masterMixer->FindMatchingGroups(path);
  // Only the first match is used, and a null first entry counts as not found.
  if (groups.empty() || !groups.front()) {
    platform::Log::Error(std::string("SoundManagerPlayer->GetAudioGroup: can NOT find group [") +
                         path + "] in mixer [" + masterMixer->Name() + "]");
    return {};
  }
  platform::Log::Info("SetAudioGroup to: " + groups.front()->Name());
  return groups.front();
}

void SoundManagerPlayer::SetLayerVolume(SoundType layer, float pVolume) {
  // The layer's text is the prefix, so a layer written as BGM sets BGM_Volume. The value reaches
  // the mixer unscaled.
  std::string name = platform::Format("{0}_Volume", ToText(layer));
  if (!masterMixer) {
    platform::Log::Error("SoundManagerPlayer->SetLayerVolume: NO mixer [AudioMixer] for [" + name +
                         "]");
    return;
  }
  if (!masterMixer->SetFloat(name, pVolume)) {
    platform::Log::Error("SoundManagerPlayer->SetLayerVolume: can NOT set [" + name +
                         "] on mixer [" + masterMixer->Name() + "]");
  }
}

bool SoundManagerPlayer::IsPlaying(std::string_view clipName, SoundType layer) const {
  const auto* records = FindLayer(layer);
  if (records == nullptr) return false;
  for (const auto& record : *records) {
    const platform::AudioSource* source = record->_audiSource.Get();
    if (source == nullptr || !source->Clip() || record->_audioClipPath != clipName) continue;
    // A record keeps its name after the sound ends, so the name match alone does not prove that it
    // is playing.
    if (source->IsPlaying()) return true;
  }
  return false;
}

void SoundManagerPlayer::StopSFX(std::string_view clipName) {
  for (const auto& record : Layer(SoundType::SFX)) {
    platform::AudioSource* source = record->_audiSource.Get();
    if (source == nullptr || !source->Clip() || record->_audioClipPath != clipName) continue;
    // Stops the whole source, so overlapping one-shots that share it end together.
    if (source->IsPlaying()) source->Stop();
  }
}

void SoundManagerPlayer::StopLoopSFX() {
  for (const auto& record : Layer(SoundType::SFX)) {
    platform::AudioSource* source = record->_audiSource.Get();
    // Names do not matter here. One-shots are spared because PlaySound clears the loop flag for
    // them.
    if (source != nullptr && source->Loop()) source->Stop();
  }
}

void SoundManagerPlayer::StopAllSoundsOnLayer(SoundType layer) {
  for (const auto& record : Layer(layer)) {
    // _isPaused is left as it is, so a record paused through PauseClip stays reserved until
    // UnPauseClip.
    if (platform::AudioSource* source = record->_audiSource.Get()) source->Stop();
  }
}

float SoundManagerPlayer::GetClipLength(std::string_view clipName, SoundType layer) const {
  float length = 0.0f;
  const auto* records = FindLayer(layer);
  if (records == nullptr) return length;
  for (const auto& record : *records) {
    const platform::AudioSource* source = record->_audiSource.Get();
    if (source == nullptr || !source->Clip() || record->_audioClipPath != clipName) continue;
    // Only clips already loaded into a record of this layer are known: the last match decides, and
    // 0 means there was none.
    length = source->Clip()->Length();
  }
  return length;
}

}  // namespace game
