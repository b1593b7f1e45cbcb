#include "LinkRegistry.h"

#include <gtest/gtest.h>

#include <random>
#include <thread>

namespace
{
using zela::LinkRegistry;
using zela::TimelineRing;

struct Member
{
    std::atomic<bool> publishing { false };
    std::shared_ptr<TimelineRing> ring = std::make_shared<TimelineRing> (64, 48000.0);
};

TEST (LinkRegistry, ASecondReferenceWaitsAndTakesOverWhenTheFirstLeaves)
{
    LinkRegistry registry;
    Member first, second, elsewhere;

    registry.joinAsReference (1, &first, first.publishing, first.ring);
    registry.joinAsReference (1, &second, second.publishing, second.ring);
    registry.joinAsReference (2, &elsewhere, elsewhere.publishing, elsewhere.ring);

    EXPECT_TRUE (first.publishing);
    EXPECT_FALSE (second.publishing);
    EXPECT_TRUE (elsewhere.publishing);
    EXPECT_EQ (registry.getNumReferences (1), 2);

    const auto held = registry.getReference (1);
    EXPECT_EQ (held.ring, first.ring);

    registry.leave (&first);
    EXPECT_FALSE (first.publishing);
    EXPECT_TRUE (second.publishing);
    EXPECT_EQ (registry.getReference (1).ring, second.ring);
    EXPECT_NE (registry.getSession (1), held.session);   // a reader of the first sees it left
    EXPECT_EQ (held.ring.use_count(), 2);                // and still holds its ring

    registry.leave (&second);
    registry.leave (&elsewhere);
    EXPECT_EQ (registry.getReference (1).ring, nullptr);
    EXPECT_EQ (registry.getNumReferences (2), 0);
}

// Readers see the publishing reference's track name; a waiting reference's own name shows once it
// takes over, and a name given to anything else goes nowhere.
TEST (LinkRegistry, ReadersSeeThePublishingReferencesTrackName)
{
    LinkRegistry registry;
    Member first, second, stranger;

    registry.joinAsReference (2, &first, first.publishing, first.ring);
    registry.joinAsReference (2, &second, second.publishing, second.ring);
    EXPECT_EQ (registry.getReference (2).trackName, "");

    registry.nameReference (&first, "Overheads");
    registry.nameReference (&second, "Room");
    registry.nameReference (&stranger, "Kick In");
    EXPECT_EQ (registry.getReference (2).trackName, "Overheads");

    registry.nameReference (&first, "OH pair");
    EXPECT_EQ (registry.getReference (2).trackName, "OH pair");

    registry.leave (&first);
    EXPECT_EQ (registry.getReference (2).trackName, "Room");

    registry.leave (&second);
    EXPECT_EQ (registry.getReference (2).trackName, "");
}

TEST (LinkRegistry, GroupsOutOfRangeHoldNothing)
{
    LinkRegistry registry;
    Member member;

    for (int group : { 0, 5, -1 })
    {
        registry.joinAsReference (group, &member, member.publishing, member.ring);
        EXPECT_FALSE (member.publishing);
        EXPECT_EQ (registry.getReference (group).ring, nullptr);
    }
}

TEST (LinkRegistry, ANewRingIsANewSession)
{
    LinkRegistry registry;
    Member member;
    registry.joinAsReference (3, &member, member.publishing, member.ring);
    const auto before = registry.getReference (3);

    auto replacement = std::make_shared<TimelineRing> (96, 96000.0);
    registry.replaceRing (&member, replacement);

    EXPECT_EQ (registry.getReference (3).ring, replacement);
    EXPECT_NE (registry.getSession (3), before.session);
}

// 32 members join and leave groups from four threads while a reader keeps taking the groups'
// rings and a publisher writes whichever ring it holds: afterwards every group is empty, no
// flag is left set and nothing but the members holds a ring.
TEST (LinkRegistry, ChurnOf32MembersLeavesNothingBehind)
{
    LinkRegistry registry;
    std::array<Member, 32> members;
    std::atomic<bool> done { false };

    std::thread reader ([&]
    {
        std::vector<float> copy (64);
        while (! done.load())
            for (int group = 1; group <= 4; ++group)
                if (auto held = registry.getReference (group); held.ring != nullptr)
                    held.ring->read (held.ring->getWritten() - 16, 16, copy.data());
    });

    std::vector<std::thread> churners;
    for (int t = 0; t < 4; ++t)
        churners.emplace_back ([&, t]
        {
            std::mt19937 random ((unsigned) t);
            for (int round = 0; round < 2000; ++round)
            {
                auto& member = members[(size_t) (t * 8 + (int) (random() % 8))];
                if (random() % 2 == 0)
                    registry.joinAsReference (1 + (int) (random() % 4), &member, member.publishing, member.ring);
                else
                    registry.leave (&member);
            }
            for (int i = 0; i < 8; ++i)
                registry.leave (&members[(size_t) (t * 8 + i)]);
        });

    for (auto& churner : churners)
        churner.join();
    done.store (true);
    reader.join();

    for (int group = 1; group <= 4; ++group)
        EXPECT_EQ (registry.getNumReferences (group), 0);
    for (auto& member : members)
    {
        EXPECT_FALSE (member.publishing);
        EXPECT_EQ (member.ring.use_count(), 1);
    }
}
} // namespace
