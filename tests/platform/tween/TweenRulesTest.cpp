/*
 * Checks the behaviour that tweens of every kind share: exact end values, start values, order
 * within a frame, loops, pausing, killing, callbacks and lost targets. A test starts tweens
 * through the Tweens functions, keeps the returned handle where it needs one, steps the world and
 * reads the target back. Frames are 1/60 s, so a duration converts directly to a frame count, such
 * as 30 frames for 0.5 s. A tween reads its start value at its first update, not when it is made,
 * unless From or a completing Kill needs it sooner, and many expected numbers rest on that.
 */
#include "TweenFixture.h"

#include "platform/render/Material.h"
#include "platform/services/Log.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

#include <functional>
#include <string>

using namespace sawfly;
using sawfly::testing::ExpectNear;

namespace {

struct Rules : sawfly::testing::TweenTest {};

// Each case starts a 0.5 s tween (30 frames) and reads the animated value as four floats.
struct EndCase {
    const char* name;
    // The Rules argument lets a lambda without captures reach the fixture.
    std::function<Tween(Rules&, Transform&)> start;
    std::function<Vec4(Transform&)> read;
    Vec4 end;
};

// The unused fourth float is zero here and in the expected value, so that vectors, colours and
// quaternions share one comparison.
Vec4 Pos(Transform& t) {
    return Vec4(t.position(), 0);
}
Vec4 Local(Transform& t) {
    return Vec4(t.localPosition(), 0);
}

} // namespace

TEST_F(Rules, EveryKindReachesItsEndValueExactlyOnItsLastUpdate) {
    // Static, so that the lambdas in the table can use these two without capturing them. Each case
    // sets both afresh before it starts its tween.
    static float value = 0.1f;
    static MaterialPtr material;
    EndCase cases[] = {
        {"Move",
         [](Rules&, Transform& t) {
             return Tweens::Move(t, {0.7f, -1.3f, 2.9f}, 0.5f);
         },
         Pos,
         {0.7f, -1.3f, 2.9f, 0}},
        {"LocalMove",
         [](Rules&, Transform& t) {
             return Tweens::LocalMove(t, {0.3f, 0.1f, -0.7f}, 0.5f);
         },
         Local,
         {0.3f, 0.1f, -0.7f, 0}},
        {"MoveY keeps x and z",
         [](Rules&, Transform& t) { return Tweens::MoveY(t, 0.7f, 0.5f); },
         Pos,
         {0.1f, 0.7f, 0.2f, 0}},
        {"LocalMoveZ",
         [](Rules&, Transform& t) { return Tweens::LocalMoveZ(t, -3.3f, 0.5f); },
         Local,
         {0.1f, 0.3f, -3.3f, 0}},
        {"Jump",
         [](Rules&, Transform& t) {
             return Tweens::Jump(t, {1.1f, 0.7f, 3.3f}, 2, 3, 0.5f);
         },
         Pos,
         {1.1f, 0.7f, 3.3f, 0}},
        {"Scale",
         [](Rules&, Transform& t) {
             return Tweens::Scale(t, {0.3f, 1.7f, 2.1f}, 0.5f);
         },
         [](Transform& t) { return Vec4(t.localScale(), 0); },
         {0.3f, 1.7f, 2.1f, 0}},
        {"LocalRotate",
         [](Rules&, Transform& t) {
             // This ease overshoots its end and comes back, yet the final rotation must match
             // exactly.
             return Tweens::LocalRotate(t, {10, 20, 30}, 0.5f).SetEase(Ease::OutBack);
         },
         [](Transform& t) {
             Quat q = t.localRotation();
             return Vec4(q.x, q.y, q.z, q.w);
         },
         [] {
             // Uses the engine's own conversion, so the four components can be compared without a
             // tolerance.
             Quat q = math::FromEuler({10, 20, 30});
             return Vec4(q.x, q.y, q.z, q.w);
         }()},
        {"Path",
         [](Rules&, Transform& t) {
             return Tweens::Path(t, {{1, 0, 0}, {1.3f, 0.7f, 2}, {-0.9f, 0.3f, 4.1f}}, 0.5f,
                                 PathType::CatmullRom);
         },
         Pos,
         {-0.9f, 0.3f, 4.1f, 0}},
        {"Fade image",
         [](Rules&, Transform& t) { return Tweens::Fade(*t.gameObject().GetComponent<Image>(), 0.3f, 0.5f); },
         [](Transform& t) {
             Color c = t.gameObject().GetComponent<Image>()->color;
             return Vec4(c.r, c.g, c.b, c.a);
         },
         {1, 1, 1, 0.3f}},
        {"Colour text",
         [](Rules&, Transform& t) {
             return Tweens::Color(*t.gameObject().GetComponent<Text>(), {0.1f, 0.7f, 0.3f, 0.9f}, 0.5f)
                 .SetEase(Ease::InCirc);
         },
         [](Transform& t) {
             Color c = t.gameObject().GetComponent<Text>()->color;
             return Vec4(c.r, c.g, c.b, c.a);
         },
         {0.1f, 0.7f, 0.3f, 0.9f}},
        {"Fill amount",
         [](Rules&, Transform& t) {
             return Tweens::FillAmount(*t.gameObject().GetComponent<Image>(), 0.7f, 0.5f);
         },
         [](Transform& t) { return Vec4(t.gameObject().GetComponent<Image>()->fillAmount(), 0, 0, 0); },
         {0.7f, 0, 0, 0}},
        {"Material colour",
         [](Rules&, Transform&) {
             return Tweens::Color(material, {0.3f, 0.6f, 0.9f, 0.7f}, 0.5f);
         },
         [](Transform&) {
             Color c = material->GetColor("_Color");
             return Vec4(c.r, c.g, c.b, c.a);
         },
         {0.3f, 0.6f, 0.9f, 0.7f}},
        {"Float",
         [](Rules&, Transform&) {
             // The tween has no target object here and knows the value only through its getter and
             // setter.
             return Tweens::To([] { return value; }, [](float v) { value = v; }, 0.7f, 0.5f)
                 .SetEase(Ease::InOutBounce);
         },
         [](Transform&) { return Vec4(value, 0, 0, 0); },
         {0.7f, 0, 0, 0}},
    };
    for (const EndCase& c : cases) {
        SCOPED_TRACE(c.name);
        Transform& t = Make("target", {0.1f, 0.3f, 0.2f});
        t.gameObject().AddComponent<Image>();
        t.gameObject().AddComponent<Text>();
        value = 0.1f;
        material = std::make_shared<Material>("m");
        int completions = 0;
        Tween tw = c.start(*this, t).OnComplete([&] { ++completions; });
        // One frame short of the 30: the tween must still be running and must not have reached its
        // end early.
        Frames(29);
        EXPECT_TRUE(tw.IsActive());
        EXPECT_NE(c.read(t), c.end);
        Frames(1);
        // Exact on purpose: the last update has to write the end value itself, not an
        // interpolation that comes close to it.
        EXPECT_EQ(c.read(t), c.end);
        EXPECT_FALSE(tw.IsActive());
        EXPECT_EQ(completions, 1);
        // Further frames must neither call the completion again nor move the value.
        Frames(5);
        EXPECT_EQ(completions, 1);
        EXPECT_EQ(c.read(t), c.end);
        world.DestroyImmediate(&t.gameObject());
    }
    // The static pointer would otherwise keep the last material alive after the test.
    material.reset();
}

TEST_F(Rules, DefaultEaseAppliesToNewTweens) {
    Transform& t = Make();
    Tweens::LocalMoveX(t, 1, 1);
    Frames(30); // half way in time: out-quad has covered three quarters
    EXPECT_NEAR(t.localPosition().x, 0.75f, 1e-3f);

    Ease saved = Tweens::defaultEase;
    Tweens::defaultEase = Ease::Linear;
    Transform& u = Make();
    Tweens::LocalMoveX(u, 1, 1);
    // Restored before the first frame runs. The tween still moves linearly, which shows that the
    // default is read when a tween is created and not when it plays.
    Tweens::defaultEase = saved;
    Frames(30);
    EXPECT_NEAR(u.localPosition().x, 0.5f, 1e-3f);
}

TEST_F(Rules, TweensOfOneFrameApplyInCreationOrderSoTheLaterWins) {
    Transform& t = Make();
    Tweens::LocalMove(t, {1, 0, 0}, 1).SetEase(Ease::Linear);
    Tweens::LocalMove(t, {5, 0, 0}, 1).SetEase(Ease::Linear);
    // The second starts from where the first put the target in the first frame.
    const float start = 1.f / 60;
    for (int f = 1; f <= 60; ++f) {
        Frames(1);
        ASSERT_NEAR(t.localPosition().x, start + (5 - start) * f / 60, 1e-4f) << f;
    }
    EXPECT_EQ(t.localPosition().x, 5);
}

TEST_F(Rules, ALaterTweenTakesItsStartAfterTheEarlierOneMovedTheTargetThatFrame) {
    // A 0.01 s lift and a 0.25 s sweep started together: the sweep starts from the lifted height.
    Transform& t = Make("nose", {0, 0, 3});
    // 0.01 s is shorter than one frame, so this tween finishes at height 1.5 within the first
    // update.
    Tweens::LocalMoveY(t, 1.5f, 0.01f);
    Tweens::LocalMove(t, {-1.5f, -1.5f, 3}, 0.25f).SetEase(Ease::Linear);
    Frames(1);
    // One frame is 1/15 of the sweep, so the expected height is 1.5 - 3/15 = 1.3. A start taken
    // before the lift would give -0.1.
    float e = (1.f / 60) / 0.25f;
    EXPECT_NEAR(t.localPosition().y, 1.5f + (-1.5f - 1.5f) * e, 1e-4f);
    Frames(14);
    ExpectNear(t.localPosition(), {-1.5f, -1.5f, 3});
}

TEST_F(Rules, KillLeavesTheTargetWhereItStandsWithoutCallingTheCompletion) {
    Transform& t = Make();
    bool completed = false;
    Tween tw = Tweens::LocalMove(t, {10, 0, 0}, 1).OnComplete([&] { completed = true; });
    Frames(20);
    Vec3 here = t.localPosition();
    tw.Kill();
    EXPECT_FALSE(tw.IsActive());
    // Long enough for the tween to have finished had it still been running.
    Frames(60);
    EXPECT_EQ(t.localPosition(), here);
    EXPECT_FALSE(completed);
    EXPECT_EQ(Tweens::TotalActive(), 0);
}

TEST_F(Rules, KillCompletingJumpsToTheEndOfTheLastLoopAndCallsTheCompletionOnce) {
    struct Case {
        int loops;
        LoopType type;
        float expected;
    } cases[] = {
        {1, LoopType::Restart, 10},     {3, LoopType::Restart, 10},
        {2, LoopType::Yoyo, 0},         {3, LoopType::Yoyo, 10},
        {3, LoopType::Incremental, 30}, {-1, LoopType::Restart, 10}, // infinite: ends at the end of a loop
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.loops);
        SCOPED_TRACE(static_cast<int>(c.type));
        Transform& t = Make();
        int completions = 0;
        Tween tw = Tweens::LocalMoveX(t, 10, 1).SetLoops(c.loops, c.type).OnComplete([&] { ++completions; });
        Frames(10);
        // Stops in the first loop, so the loops still to come must be skipped and not played.
        tw.Kill(true);
        EXPECT_FLOAT_EQ(t.localPosition().x, c.expected);
        EXPECT_EQ(completions, 1);
        EXPECT_FALSE(tw.IsActive());
        // The handle's tween has ended, so a second completing kill must not call the completion
        // again.
        tw.Kill(true);
        Frames(2);
        EXPECT_EQ(completions, 1);
        world.DestroyImmediate(&t.gameObject());
    }
}

TEST_F(Rules, KillCompletingBeforeTheFirstUpdateStillUsesTheCurrentStart) {
    Transform& t = Make("t", {2, 0, 0});
    // The delay of 5 s means that no update has read a start value yet. The kill must read it
    // itself: 2 plus the relative 3 gives 5.
    Tween tw = Tweens::LocalMoveX(t, 3, 1).SetRelative().SetDelay(5);
    tw.Kill(true);
    EXPECT_FLOAT_EQ(t.localPosition().x, 5);
}

TEST_F(Rules, KillByTargetStopsOnlyThatTargetsTweens) {
    Transform& a = Make("a");
    Transform& b = Make("b");
    int aDone = 0;
    Tweens::LocalMoveX(a, 5, 1).OnComplete([&] { ++aDone; });
    Tweens::LocalRotate(a, {0, 90, 0}, 1);
    Tweens::LocalMoveX(b, 5, 1);
    Frames(10);
    // The result is the number of tweens stopped, here the move and the rotation of the same
    // transform.
    EXPECT_EQ(Tweens::Kill(a), 2);
    EXPECT_FALSE(Tweens::IsTweening(a));
    EXPECT_TRUE(Tweens::IsTweening(b));
    // The second argument asks for completion, so b jumps to its end while a stays where it was.
    EXPECT_EQ(Tweens::Kill(b, true), 1);
    EXPECT_EQ(b.localPosition().x, 5);
    EXPECT_EQ(aDone, 0);

    // Materials and getter tweens given a target are controlled the same way.
    auto mat = std::make_shared<Material>("m");
    float v = 0;
    Tweens::Fade(mat, 0, 1);
    // SetTarget ties this tween to the material, though it writes a plain float. Killing by
    // material therefore ends two tweens and brings both to their end values.
    Tweens::To([&] { return v; }, [&](float x) { v = x; }, 1, 1).SetTarget(mat);
    auto other = std::make_shared<Material>("other");
    Tweens::Fade(other, 0, 1);
    EXPECT_TRUE(Tweens::IsTweening(mat));
    EXPECT_EQ(Tweens::Kill(mat, true), 2);
    EXPECT_EQ(mat->color().a, 0);
    EXPECT_EQ(v, 1);
    EXPECT_TRUE(Tweens::IsTweening(other));
    // Only the fade of the other material is left.
    EXPECT_EQ(Tweens::TotalActive(), 1);
}

TEST_F(Rules, AZeroLengthTweenEndsOnItsFirstUpdate) {
    Transform& t = Make();
    int done = 0;
    // A duration of zero gives no time to divide by, and three loops must not turn into three
    // completions or a tween that lingers.
    Tweens::LocalMove(t, {1, 2, 3}, 0).SetLoops(3).OnComplete([&] { ++done; });
    Frames(1);
    EXPECT_EQ(t.localPosition(), Vec3(1, 2, 3));
    Frames(1);
    EXPECT_EQ(done, 1);
}

TEST_F(Rules, PauseByTargetPausesOnlyThatTargetAndPlayGoesOnFromWhereItStood) {
    Transform& a = Make("a");
    Transform& b = Make("b");
    GameObject* ui = world.CreateGameObject("ui");
    Image* img = ui->AddComponent<Image>();
    Tween ta = Tweens::LocalMoveX(a, 1, 1).SetEase(Ease::Linear);
    Tweens::LocalMoveX(b, 1, 1).SetEase(Ease::Linear);
    Tweens::Fade(*img, 0, 1).SetEase(Ease::Linear);
    Frames(15);
    EXPECT_EQ(Tweens::Pause(a), 1);
    EXPECT_FALSE(ta.IsPlaying());
    // A paused tween still counts as tweening. With the second argument true, only a playing one
    // counts.
    EXPECT_TRUE(Tweens::IsTweening(a));
    EXPECT_FALSE(Tweens::IsTweening(a, true));
    Frames(15);
    // Stopped at frame 15 with a quarter done, while b went on to a half.
    EXPECT_NEAR(a.localPosition().x, 0.25f, 1e-4f);
    EXPECT_NEAR(b.localPosition().x, 0.5f, 1e-4f);
    EXPECT_NEAR(img->color.a, 0.5f, 1e-4f);
    EXPECT_EQ(Tweens::Play(a), 1);
    Frames(15);
    // The time spent paused is not made up: a quarter before the pause and a quarter after it give
    // 0.5.
    EXPECT_NEAR(a.localPosition().x, 0.5f, 1e-4f);
    // Pausing a widget leaves the transforms alone.
    EXPECT_EQ(Tweens::Pause(*img), 1);
    Frames(5);
    // The image has played 45 frames, so its alpha is 1 - 0.75 = 0.25 and must stay there during
    // the pause.
    EXPECT_NEAR(img->color.a, 0.25f, 1e-4f);
    EXPECT_GT(a.localPosition().x, 0.5f);
}

TEST_F(Rules, HandlePauseAndPlay) {
    Transform& t = Make();
    Tween tw = Tweens::LocalMoveX(t, 1, 1).SetEase(Ease::Linear);
    // Paused before its first update, the tween must let no time pass, so the 30 frames after Play
    // bring it exactly half way.
    tw.Pause();
    Frames(30);
    EXPECT_EQ(t.localPosition().x, 0);
    EXPECT_TRUE(tw.IsActive());
    tw.Play();
    Frames(30);
    EXPECT_NEAR(t.localPosition().x, 0.5f, 1e-4f);
}

TEST_F(Rules, ATweenWhoseTargetIsDestroyedEndsQuietly) {
    // Each case pairs a way to start a tween with a way to take its target from under it: deferred
    // destruction, removal of the component, release of the last owner, and immediate destruction
    // of the object.
    struct Case {
        const char* name;
        std::function<Tween(Rules&, GameObject*, MaterialPtr&)> start;
        std::function<void(Rules&, GameObject*, MaterialPtr&)> destroy;
    } cases[] = {
        {"transform, object destroyed at the end of the frame",
         [](Rules&, GameObject* go, MaterialPtr&) {
             return Tweens::Path(go->transform(), {{1, 0, 0}, {2, 0, 3}}, 1);
         },
         [](Rules& r, GameObject* go, MaterialPtr&) { r.world.Destroy(go); }},
        {"image component removed",
         [](Rules&, GameObject* go, MaterialPtr&) { return Tweens::Fade(*go->AddComponent<Image>(), 0, 1); },
         [](Rules& r, GameObject* go, MaterialPtr&) { r.world.DestroyImmediate(go->GetComponent<Image>()); }},
        {"material released", [](Rules&, GameObject*, MaterialPtr& m) { return Tweens::Fade(m, 0, 1); },
         [](Rules&, GameObject*, MaterialPtr& m) { m.reset(); }},
        {"getter tween bound to a component",
         [](Rules&, GameObject* go, MaterialPtr&) {
             Image* img = go->AddComponent<Image>();
             // The lambdas hold a bare pointer to the image. SetTarget is what ties the tween to
             // the image's lifetime, so that neither lambda is called after the image is gone.
             return Tweens::To([img] { return img->fillAmount(); }, [img](float v) { img->SetFillAmount(v); },
                               0, 1)
                 .SetTarget(*img);
         },
         [](Rules& r, GameObject* go, MaterialPtr&) { r.world.DestroyImmediate(go); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GameObject* go = world.CreateGameObject("victim");
        MaterialPtr m = std::make_shared<Material>("m");
        int calls = 0;
        // Updates are counted along with completions, since a tween without a target must make
        // neither call.
        Tween tw = c.start(*this, go, m).OnComplete([&] { ++calls; }).OnUpdate([&] { ++calls; });
        Frames(3);
        c.destroy(*this, go, m);
        Frames(1); // an object destroyed at the end of the frame still moves in that frame
        // Calls made up to the destruction are legitimate, so counting starts again here.
        calls = 0;
        // More than the whole 1 s duration, so a tween that merely kept running would also show
        // its completion.
        Frames(70);
        EXPECT_EQ(calls, 0);
        EXPECT_FALSE(tw.IsActive());
        tw.Kill(true); // still harmless
        EXPECT_EQ(calls, 0);
    }
    EXPECT_EQ(Tweens::TotalActive(), 0);
}

TEST_F(Rules, ATargetOfAnotherTypeThanTheKindWritesEndsTheTweenAndTouchesNothing) {
    struct Case {
        const char* name;
        // Each tween is created for a fitting object and then pointed at one of another type.
        // Writing through the wrong type would corrupt memory, so the tween has to notice the
        // mismatch and end.
        std::function<Tween(Transform&, Image&)> start;
    } cases[] = {
        {"move aimed at an image",
         [](Transform& t, Image& img) {
             return Tweens::Move(t, {5, 5, 5}, 1).SetTarget(img);
         }},
        {"path aimed at an image",
         [](Transform& t, Image& img) {
             return Tweens::Path(t, {{1, 0, 0}, {2, 0, 3}}, 1).SetTarget(img);
         }},
        {"fade aimed at a transform",
         [](Transform& t, Image& img) { return Tweens::Fade(img, 0, 1).SetTarget(t); }},
        {"fill aimed at a transform",
         [](Transform& t, Image& img) { return Tweens::FillAmount(img, 0, 1).SetTarget(t); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Transform& t = Make("moved", {1, 2, 3});
        Image* img = world.CreateGameObject("image")->AddComponent<Image>();
        // Values that a fade or a fill towards 0 would visibly change, so any write is caught.
        img->color = Color(0.5f, 0.5f, 0.5f, 1);
        img->SetFillAmount(1);
        Tween tw = c.start(t, *img);
        Frames(5);
        EXPECT_FALSE(tw.IsActive());
        ExpectNear(t.localPosition(), {1, 2, 3});
        ExpectNear(t.localScale(), {1, 1, 1});
        EXPECT_EQ(img->color, Color(0.5f, 0.5f, 0.5f, 1));
        EXPECT_EQ(img->fillAmount(), 1);
    }
}

TEST_F(Rules, StartValueIsTakenAtTheFirstUpdateAfterTheDelay) {
    Transform& t = Make();
    // 0.5 s of delay is 30 frames, and the move takes 60 more.
    Tweens::LocalMoveX(t, 10, 1).SetDelay(0.5f).SetEase(Ease::Linear);
    Frames(10);
    EXPECT_EQ(t.localPosition().x, 0);
    t.SetLocalPosition({4, 0, 0}); // moved while the tween waits
    Frames(20);                    // the delay is over at frame 30, which also plays the rest of that frame
    Frames(30);
    // The start is the 4 set during the wait, so half way is 4 + 6 * 0.5 = 7. The tolerance covers
    // about one frame of movement, 6 / 60 = 0.1.
    EXPECT_NEAR(t.localPosition().x, 4 + 6 * 0.5f, 0.11f);
    Frames(30);
    EXPECT_EQ(t.localPosition().x, 10);
}

TEST_F(Rules, FromJumpsToTheGivenValueAndPlaysBackToTheCurrentOne) {
    Transform& t = Make("t", {1, 2, 3});
    Tween tw = Tweens::LocalMove(t, {0, 0, 0}, 1).From();
    // No frame has run yet: From writes the given value at once, and the old position becomes the
    // end.
    EXPECT_EQ(t.localPosition(), Vec3(0));
    Frames(60);
    EXPECT_EQ(t.localPosition(), Vec3(1, 2, 3));

    Image* img = t.gameObject().AddComponent<Image>();
    Tweens::Fade(*img, 0, 0.5f).From();
    // The same holds for a colour, where only alpha jumps and then returns to 1.
    EXPECT_EQ(img->color.a, 0);
    Frames(30);
    EXPECT_EQ(img->color.a, 1);
    (void)tw;
}

TEST_F(Rules, RelativeEndIsAnOffsetFromTheStart) {
    Transform& t = Make("t", {1, 1, 1});
    Tweens::LocalMove(t, {1, 2, 3}, 0.5f).SetRelative();
    Tweens::LocalRotate(t, {0, 0, 30}, 0.5f).SetRelative();
    // Changed after the tween was made but before its first update, so the offset of 30 is added
    // to 10 and the end is 40.
    t.SetLocalEulerAngles({0, 0, 10});
    Frames(30);
    EXPECT_EQ(t.localPosition(), Vec3(2, 3, 4));
    EXPECT_NEAR(t.localEulerAngles().z, 40, 1e-3f);
}

TEST_F(Rules, LoopsCountStepsAndCompleteAfterTheLast) {
    Transform& t = Make();
    int steps = 0, done = 0;
    Tweens::LocalMoveX(t, 2, 0.5f)
        .SetEase(Ease::Linear)
        .SetLoops(3, LoopType::Yoyo)
        .OnStepComplete([&] { ++steps; })
        .OnComplete([&] { ++done; });
    Frames(30);
    EXPECT_NEAR(t.localPosition().x, 2, 1e-5f);
    EXPECT_EQ(steps, 1);
    Frames(15);
    EXPECT_NEAR(t.localPosition().x, 1, 1e-3f); // on the way back
    Frames(15);
    EXPECT_NEAR(t.localPosition().x, 0, 1e-3f);
    // Two loops are over, but the completion has to wait for the third.
    EXPECT_EQ(done, 0);
    Frames(30);
    EXPECT_EQ(t.localPosition().x, 2);
    EXPECT_EQ(steps, 3);
    EXPECT_EQ(done, 1);
}

TEST_F(Rules, InfiniteLoopsNeverComplete) {
    Transform& t = Make();
    int steps = 0, done = 0;
    Tween tw = Tweens::LocalMoveX(t, 1, 0.25f).SetLoops(-1).OnStepComplete([&] { ++steps; }).OnComplete([&] {
        ++done;
    });
    Frames(600);
    EXPECT_TRUE(tw.IsActive());
    EXPECT_EQ(done, 0);
    // 600 frames are 10 s, which hold 40 loops of 0.25 s.
    EXPECT_EQ(steps, 40);
}

TEST_F(Rules, IncrementalLoopsGoOnByTheSameChange) {
    Transform& t = Make();
    // Every loop starts where the last one ended: x is 2 after two loops and 3 after the third.
    Tweens::LocalMoveX(t, 1, 0.5f).SetRelative().SetLoops(3, LoopType::Incremental);
    Frames(60);
    EXPECT_NEAR(t.localPosition().x, 2, 1e-5f);
    Frames(30);
    EXPECT_NEAR(t.localPosition().x, 3, 1e-5f);
}

TEST_F(Rules, CompletionsThatChainLegsSwingBackAndForth) {
    // Each completed leg starts the next toward the other side, as a swinging decoration does.
    Transform& t = Make();
    float side = 6;
    // The function passes itself on as the completion, so each leg starts its successor from
    // inside the update that ends it. It refers to side and leg by reference, and both must
    // outlive the frames below.
    std::function<void()> leg = [&] {
        side = -side;
        Tweens::LocalMoveX(t, side, 2).SetEase(Ease::Linear).OnComplete(leg);
    };
    // The sign flips before the move starts, so the first leg goes to -6.
    leg();
    Frames(120);
    EXPECT_EQ(t.localPosition().x, -6);
    Frames(120); // each leg starts on the frame after the last one ended
    EXPECT_EQ(t.localPosition().x, 6);
    // The second leg has ended and its completion has already started the third.
    EXPECT_EQ(Tweens::TotalActive(), 1);
}

TEST_F(Rules, CallbacksMayKillAndStartTweensDuringTheUpdate) {
    Transform& a = Make("a");
    Transform& b = Make("b");
    Transform& c = Make("c");
    // 0.1 s is 6 frames, so this runs during the sixth update, while the manager is still going
    // through its tweens.
    Tweens::LocalMoveX(a, 1, 0.1f).OnComplete([&] {
        Tweens::Kill(b);
        // A hundred additions make the set of tweens grow in the middle of that pass, which must
        // not disturb it.
        for (int i = 0; i < 100; ++i)
            Tweens::LocalMoveY(c, static_cast<float>(i), 1);
    });
    Tween tb = Tweens::LocalMoveX(b, 1, 1);
    Frames(6);
    float bx = b.localPosition().x;
    EXPECT_FALSE(tb.IsActive());
    EXPECT_EQ(c.localPosition().y, 0); // started during the update: first moves next frame
    Frames(1);
    EXPECT_EQ(b.localPosition().x, bx);
    // The hundred tweens write the same y in creation order, so the last one, heading for 99,
    // decides the value.
    EXPECT_GT(c.localPosition().y, 0);
    // Both a's tween and b's are gone, which leaves only the new ones.
    EXPECT_EQ(Tweens::TotalActive(), 100);
}

TEST_F(Rules, HandlesOfEndedTweensAndEmptyHandlesDoNothing) {
    Tween empty;
    // Every setter on an empty handle must return a handle that can be chained further, and even a
    // completing kill must not call the callback.
    empty.SetEase(Ease::Linear).SetLoops(3).OnComplete([] { FAIL(); }).Kill(true);
    EXPECT_FALSE(empty.IsActive());
    Transform& t = Make();
    Tween tw = Tweens::LocalMoveX(t, 1, 0.1f);
    Frames(10);
    EXPECT_FALSE(tw.IsActive());
    // The slot is reused by a new tween; the old handle must not reach it.
    Tween next = Tweens::LocalMoveX(t, 2, 1);
    tw.Kill();
    tw.Pause();
    // Checked after both calls, because a stale handle that still reached the slot would have
    // killed or paused this tween.
    EXPECT_TRUE(next.IsActive());
    EXPECT_TRUE(next.IsPlaying());
}

TEST_F(Rules, WithoutAManagerTweensDoNotRunAndSayWhy) {
    // A second world without a tween manager. The manager in the fixture's world must not take
    // over its tweens.
    World other;
    GameObject* go = other.CreateGameObject("x");
    // Set up before the tween is made, because the message is logged at that call.
    LogCapture log;
    Tween tw = Tweens::LocalMoveX(go->transform(), 1, 1);
    EXPECT_FALSE(tw.IsActive());
    EXPECT_TRUE(log.Contains("no tween manager"));
}
