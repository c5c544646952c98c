#pragma once

struct vnsp_context;

// A one-pole envelope follower as a state record with free functions: it glides toward each input
// sample with the attack coefficient while the input lies above its value, else with the release
// coefficient. Coefficients come from the instance's rate at the moment a time is set.

enum EnvFollowControl
{
    envFollowAttackControl = 530,  // seconds
    envFollowReleaseControl = 531, // seconds
    envFollowInputControl = 540    // stores the input without a step
};

struct EnvFollowState
{
    float attackTime = 0.001f;
    float releaseTime = 0.001f;
    float attackCoefficient = 0.0f;
    float releaseCoefficient = 0.0f;
    float attackComplement = 1.0f;
    float releaseComplement = 1.0f;
    float value = 0.0f;
    float input = 0.0f;
    vnsp_context* context = nullptr;
};

// Times 0.001 s with their coefficients, value and input 0.
void envFollowInit (EnvFollowState& state, vnsp_context& context);
// Unknown ids are ignored.
void envFollowSetParameter (EnvFollowState& state, int id, float value);
float envFollowProcess (EnvFollowState& state, float x);
// Both coefficients again from the stored times, for example after a rate change.
void envFollowUpdateCoefficients (EnvFollowState& state);
float envFollowGetValue (const EnvFollowState& state);
